// Picture shapes in a card: every class, with its values away from the defaults, saved
// into a card in memory and read back.
#include <gtest/gtest.h>

#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/kinds/picture/metafile_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/locked_bitmap.h"
#include "engine/persistence/memory_stream.h"
#include "engine/persistence/storage_stream.h"
#include "tests/engine/kinds/picture/picture_fixture.h"
#include "tests/engine/persistence/storage_fixture.h"

namespace dtp {
namespace {

using test::PatternPicture;
using test::TScratchFolder;

// Sizes are checked first, so the per-pixel loop never reads past the smaller bitmap. Each pixel
// is compared after masking: 0xFFFFFFFF demands an exact match, while 0x00FFFFFF ignores the alpha
// byte. An ASSERT failure leaves only this helper, so the calling test still runs on.
void ExpectSamePixels(const TBitmap32& a, const TBitmap32& b, uint32_t mask, const char* what) {
  ASSERT_EQ(a.Width(), b.Width()) << what;
  ASSERT_EQ(a.Height(), b.Height()) << what;
  for (int i = 0; i < a.Width() * a.Height(); ++i)
    ASSERT_EQ(a.Bits()[i] & mask, b.Bits()[i] & mask) << what << " pixel " << i;
}

TEST(PicturePersistence, EveryClassSurvivesACardSavedAndReadBack) {
  TScratchFolder folder;
  const TBitmap32 pattern = PatternPicture(8, 8);
  // 4 bytes of "FAKE" plus two 4-byte sizes make 12 bytes, the only length the fake reader
  // accepts.
  const std::vector<uint8_t> metafileBytes = test::FakeMetafileBytes(90, 30);
  TvqMemoryStream card;
  {
    TdtpDocument doc;
    // A picture kept in the card's storage.
    auto bitmap = std::make_unique<TdtpBitmapShape>();
    TdtpBitmapShape* b = bitmap.get();
    doc.AddShape(std::move(bitmap));
    // The PNG is 30 × 20 px, so the width after reading back should be 30 / kPictureDotsPerMm mm.
    b->Image().LoadFromFile(test::WritePicture(folder.File("a.png"), 30, 20));
    // Here the storage mode is set after the picture is loaded; the snap bitmap below sets it
    // before, so both orders are saved.
    b->SetStorageMode(rsArchive);
    b->SetDocAngle(12);
    // A snap bitmap with its picture inside the XML; the placeholder is hidden.
    auto snap = std::make_unique<TdtpSnapBitmap>();
    TdtpSnapBitmap* s = snap.get();
    doc.AddShape(std::move(snap));
    s->SetStorageMode(rsEmbedded);
    s->Image().LoadFromFile(test::WritePicture(folder.File("b.png"), 40, 10));
    // A metafile with both overrides and a pattern.
    auto meta = std::make_unique<TdtpExposedMetafile>();
    TdtpExposedMetafile* m = meta.get();
    doc.AddShape(std::move(meta));
    // The hook has to be installed before LoadFromFile, since loading the file is what decodes it.
    test::UseFakeReader(*m);
    test::WriteBytes(folder.File("c.emf"), metafileBytes);
    m->Image().LoadFromFile(folder.File("c.emf"));
    m->Image().SetStorage(rsEmbedded);
    m->SetPen(TPen{0x123456, 3, psDashDot, pmXor});
    m->SetBrush(TBrush{0x654321, bsFDiagonal, nullptr});
    m->SetBrushBitmap(&pattern);
    m->SetOverridePen(true);
    m->SetOverrideBrush(true);
    // Checked before saving, so a later mismatch points to the card and not to the setter.
    ASSERT_EQ(b->StorageMode(), rsArchive);
    doc.SaveToStream(card);
  }
  // The outside files are gone: everything must come from the card.
  std::filesystem::remove(folder.File("a.png"));
  std::filesystem::remove(folder.File("b.png"));
  std::filesystem::remove(folder.File("c.emf"));

  TdtpDocument loaded;
  std::vector<std::string> errors;
  // Load problems are collected rather than lost, so a part that is missing from the card shows up
  // as a listed message.
  loaded.OnLoadError = [&](TdtpDocument*, TdtpShape*, const std::string& e) {
    errors.push_back(e);
  };
  loaded.LoadFromStream(card);
  EXPECT_EQ(errors, std::vector<std::string>{});
  TdtpPage* page = loaded.CurrentPage();
  // One shape per storage kind, in the order they were added; the casts below depend on that
  // order.
  ASSERT_EQ(page->ShapeCount(), 3);

  auto* b = dynamic_cast<TdtpBitmapShape*>(page->Shapes(0));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->ClassName(), "TdtpBitmapShape");
  EXPECT_EQ(b->StorageMode(), rsArchive);
  EXPECT_FLOAT_EQ(b->DocAngle(), 12);
  EXPECT_NEAR(b->DocWidth(), 30 / kPictureDotsPerMm, 1e-4);
  EXPECT_TRUE(b->PreserveAspect());
  {
    TLockedBitmap picture(&b->Image());
    ASSERT_TRUE(picture);
    ExpectSamePixels(*picture, PatternPicture(30, 20), 0xFFFFFFFFu, "archive picture");
  }
  std::vector<std::string> names;
  b->GetResourceNames(names);
  EXPECT_EQ(names.size(), 1u) << "the picture's part in the card";

  auto* s = dynamic_cast<TdtpSnapBitmap*>(page->Shapes(1));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->StorageMode(), rsEmbedded);
  // Both fixed children come back hidden, whatever the placeholder held.
  ASSERT_EQ(s->ShapeCount(), 2) << "the placeholder is read into the fixed children";
  EXPECT_FALSE(s->Shapes(0)->Visible());
  EXPECT_FALSE(s->Shapes(1)->Visible());
  // The 40 × 10 px picture has ratio 4; with area 9600 mm² that gives a height of about 49 mm and
  // a width of about 196 mm.
  EXPECT_NEAR(s->DocWidth() * s->DocHeight(), 9600, 0.1);
  EXPECT_NEAR(s->AspectRatio(), 4, 1e-4);
  {
    TLockedBitmap picture(&s->Image());
    ASSERT_TRUE(picture);
    ExpectSamePixels(*picture, PatternPicture(40, 10), 0xFFFFFFFFu, "embedded picture");
  }

  auto* m = dynamic_cast<TdtpExposedMetafile*>(page->Shapes(2));
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->OverridePen());
  EXPECT_TRUE(m->OverrideBrush());
  EXPECT_EQ(m->Pen().Color, 0x123456);
  EXPECT_EQ(m->Pen().Width, 3);
  EXPECT_EQ(m->Pen().Style, psDashDot);
  EXPECT_EQ(m->Pen().Mode, pmXor);
  EXPECT_EQ(m->Brush().Color, 0x654321);
  EXPECT_EQ(m->Brush().Style, bsFDiagonal);
  ASSERT_NE(m->BrushBitmap(), nullptr);
  // After loading, the brush points at the shape's own pattern bitmap, not at a separate copy.
  EXPECT_EQ(m->Brush().Bitmap, m->BrushBitmap());
  // Only the colour is compared, because the mask drops the alpha byte.
  ExpectSamePixels(*m->BrushBitmap(), pattern, 0x00FFFFFFu, "brush pattern (colour only)");
  EXPECT_NEAR(m->DocWidth(), 90 / kPictureDotsPerMm, 1e-4);
  EXPECT_EQ(m->Image().Storage(), rsEmbedded);
  TResourceLock lock(m->Image());
  m->Image().SetLevel(1);
  // The embedded part has to hold exactly the 12 bytes written to c.emf, since that file is gone.
  ASSERT_EQ(m->Image().Data().Size(), static_cast<int64_t>(metafileBytes.size()));
  std::vector<uint8_t> bytes(metafileBytes.size());
  // Rewinding first means the read starts at the first byte whatever position the stream was left
  // at.
  m->Image().Data().SetPosition(0);
  m->Image().Data().Read(bytes.data(), bytes.size());
  EXPECT_EQ(bytes, metafileBytes);
}

TEST(PicturePersistence, ACopyCarriesThePictureWhereverItIsStored) {
  TScratchFolder folder;
  const std::string file = test::WritePicture(folder.File("a.png"), 12, 9);
  // a.png is kept for the whole loop, so rsExternal can still reach its file.
  for (const TdtpResourceStorage storage : {rsArchive, rsEmbedded, rsExternal}) {
    TdtpDocument doc;
    auto source = std::make_unique<TdtpBitmapShape>();
    TdtpBitmapShape* a = source.get();
    doc.AddShape(std::move(source));
    a->Image().LoadFromFile(file);
    a->SetStorageMode(storage);
    auto copy = std::make_unique<TdtpBitmapShape>();
    TdtpBitmapShape* b = copy.get();
    doc.AddShape(std::move(copy));
    // The copy lives in the same document as its source, and it must keep the storage mode as well
    // as a readable picture.
    b->Assign(*a);
    EXPECT_EQ(b->StorageMode(), storage);
    EXPECT_NEAR(b->DocWidth(), 12 / kPictureDotsPerMm, 1e-4);
    TLockedBitmap picture(&b->Image());
    ASSERT_TRUE(picture) << "storage " << int(storage);
    // The pattern is regenerated at 12 × 9 px and has to match every byte, alpha included.
    ExpectSamePixels(*picture, PatternPicture(12, 9), 0xFFFFFFFFu, "copied picture");
  }
}

} // namespace
} // namespace dtp
