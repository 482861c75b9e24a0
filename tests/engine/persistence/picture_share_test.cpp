// Pictures named many times are read and decoded once: by the shapes and effects of a card
// that name one stored part, and by resources that name one outside file.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/kinds/effects/texture_effect.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/bitmap_resource.h"
#include "engine/persistence/locked_bitmap.h"
#include "engine/persistence/picture_share.h"
#include "engine/persistence/resource.h"
#include "platform/xml/xml.h"
#include "tests/engine/persistence/storage_fixture.h"
#include "tests/support/huge_picture.h"
#include "tests/support/memory_storage.h"
#include "tests/support/render_page.h"

namespace dtp {
namespace {

constexpr int kSide = 10000;
// At four bytes a pixel one decode is 10000 × 10000 × 4 = 400,000,000 bytes; the first factor is
// widened to int64_t so the product is computed in 64 bits.
constexpr int64_t kDecodedBytes = int64_t(kSide) * kSide * 4;
constexpr TColor32 kBlue = 0xFF0000FFu;

// Hands the resource an Image node that names a part of the document's storage by ArchiveName,
// with Storage "Archive" and only the extension as FileName.
void LoadArchivePicture(TdtpBitmapResource& r, const std::string& part) {
  xml::TXmlDocument x;
  xml::TXmlNode node = x.CreateRoot("Image");
  node.WriteString("ArchiveName", part);
  node.WriteString("FileName", ".bmp");
  node.WriteString("Storage", "Archive");
  r.LoadFromXml(node);
}

// Eight picture shapes, two of them with a texture, all naming the part "Bild.bmp".
class SharedPicturePart : public ::testing::Test {
protected:
  // Shapes 1 and 5 (i % 4 == 1) also get a texture, ten resources in all; the textures spell the
  // part "bild.BMP", yet the first test expects them to share the shapes' decode.
  void SetUp() override {
    storage.WriteStream("Bild.bmp", test::HugeRleBmp(kSide));
    doc.SetStorage(&storage);
    doc.SetPageWidth(40);
    doc.SetPageHeight(20);
    for (int i = 0; i < 8; ++i) {
      auto shape = std::make_unique<TdtpBitmapShape>();
      shape->SetBounds(float(i * 5), 0, 5, 20);
      TdtpBitmapShape* s = shape.get();
      doc.AddShape(std::move(shape));
      // The document is set before the XML is loaded, so the archive name is looked up in doc's
      // storage.
      s->Image().SetDocument(&doc);
      LoadArchivePicture(s->Image(), "Bild.bmp");
      if (i % 4 == 1) {
        auto texture = std::make_unique<TdtpTextureEffect>();
        textures.push_back(texture.get());
        s->AddEffect(std::move(texture));
        // The texture's unique_ptr was moved into the shape, so the effect is reached through the
        // raw pointer kept in textures.
        textures.back()->Texture().SetDocument(&doc);
        LoadArchivePicture(textures.back()->Texture(), "bild.BMP");
      }
      shapes.push_back(s);
    }
    // Counters are zeroed after setup, so each test counts only the decodes its own locks and
    // drawing cause.
    ResetDecodeCounters();
  }

  test::TMemoryStorage storage;
  TdtpDocument doc;
  std::vector<TdtpBitmapShape*> shapes;
  std::vector<TdtpTextureEffect*> textures;
};

TEST_F(SharedPicturePart, EveryShapeAndEffectNamingThePartSharesOneDecode) {
  std::vector<TLockedBitmap> held;
  for (TdtpBitmapShape* s : shapes) held.emplace_back(&s->Image());
  for (TdtpTextureEffect* t : textures) held.emplace_back(&t->Texture());
  // All ten locks, eight shapes plus two textures, must point at one bitmap.
  for (const TLockedBitmap& h : held) {
    ASSERT_TRUE(h);
    EXPECT_EQ(h.get(), held[0].get());
  }
  EXPECT_EQ(held[0]->Width(), kSide);
  EXPECT_EQ(DecodeCounters().Decodes, 1);
  EXPECT_EQ(DecodeCounters().DecodedBytes, kDecodedBytes);
  // The locks are released before drawing, so the later count shows that painting did not decode
  // again even with no lock held.
  held.clear();

  TDeviceContext context = test::GoldenContext(dtPrinter, 1);
  context.Quality = sfNearest;
  TdtpPage* page = doc.CurrentPage();
  TBitmap32 out(40, 20);
  DrawShape(*page, out, {0, 0, 40, 20}, true, context);
  EXPECT_EQ(out.Pixel(2, 2), kBlue);
  EXPECT_EQ(DecodeCounters().Decodes, 1) << "painting decodes nothing again";
}

TEST_F(SharedPicturePart, ChangingOneCopyLeavesTheOthersAndThePart) {
  TdtpBitmapResource& first = shapes[0]->Image();
  TBitmap32* own = first.Bitmap();
  ASSERT_NE(own, nullptr);
  // Writing a pixel into the first shape's bitmap and calling BitmapChanged must not reach the
  // shared decode: another shape still sees blue at (0, 0) and red at (0, kSide - 1).
  own->SetPixel(0, 0, 0xFF00FF00u);
  first.BitmapChanged();

  const TLockedBitmap other(&shapes[1]->Image());
  ASSERT_TRUE(other);
  EXPECT_NE(other.get(), static_cast<const TBitmap32*>(own));
  EXPECT_EQ(other->Pixel(0, 0), kBlue);
  EXPECT_EQ(other->Pixel(0, kSide - 1), 0xFFFF0000u);
  // The change went to a part of its own; the part the others name is as it was.
  EXPECT_NE(first.ArchiveName(), "Bild.bmp");
  EXPECT_EQ(storage.ReadStream("Bild.bmp"), test::HugeRleBmp(kSide));
  // A resource that reads the part later gets the stored picture, not the change.
  TdtpBitmapResource later;
  later.SetDocument(&doc);
  LoadArchivePicture(later, "Bild.bmp");
  const TLockedBitmap fresh(&later);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->Pixel(0, 0), kBlue);
}

TEST(SharedPictureFile, ResourcesNamingOneOutsideFileShareBytesAndPicture) {
  test::TScratchFolder folder;
  const std::string file = folder.File("bild.bmp");
  {
    const std::vector<uint8_t> bytes = test::HugeRleBmp(kSide);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  ResetDecodeCounters();
  std::vector<std::unique_ptr<TdtpBitmapResource>> resources;
  std::vector<TLockedBitmap> held;
  // Six resources load one outside file by its path; each lock must return the first one's bitmap,
  // and only one decode may happen.
  for (int i = 0; i < 6; ++i) {
    resources.push_back(std::make_unique<TdtpBitmapResource>());
    resources.back()->SetStorage(rsExternal);
    resources.back()->LoadFromFile(file);
    held.emplace_back(resources.back().get());
    ASSERT_TRUE(held.back());
    EXPECT_EQ(held.back().get(), held[0].get());
  }
  EXPECT_EQ(DecodeCounters().Decodes, 1);
  // The bytes are shared as well: one stream's pages serve all six.
  for (const auto& r : resources) EXPECT_TRUE(r->Data().Shared());
}

} // namespace
} // namespace dtp
