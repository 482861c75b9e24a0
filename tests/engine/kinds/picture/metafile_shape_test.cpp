// The metafile shape: sizing from a loaded metafile, the pen and brush forced on every
// record, the values it writes and reads.
#include <gtest/gtest.h>

#include "engine/kinds/picture/metafile_shape.h"
#include "engine/model/document.h"
#include "engine/model/render.h"
#include "platform/metafile/metafile_builder.h"
#include "platform/xml/xml.h"
#include "tests/engine/kinds/picture/picture_fixture.h"
#include "tests/engine/persistence/storage_fixture.h"

namespace dtp {
namespace {

using test::TScratchFolder;

// A fake 300 × 150 metafile gives 50.8 × 25.4 mm at 150 dpi, with aspect 2. It applies only when
// width and height are both zero, so a box with just one side at zero keeps its size and stays
// unlocked.
TEST(MetafileShape, SizeComesFromTheMetafileOnlyWhileTheBoxIsEmpty) {
  struct Case {
    const char* what;
    float w, h;       // before loading
    float newW, newH; // after
    bool locked;
  };
  const Case cases[] = {
      {"empty box takes the metafile's size at 150 dpi", 0, 0, 50.8f, 25.4f, true},
      {"a sized box keeps its size", 40, 30, 40, 30, false},
      {"only the width empty", 0, 30, 0, 30, false},
      {"only the height empty", 40, 0, 40, 0, false},
  };
  TScratchFolder folder;
  test::WriteBytes(folder.File("m.emf"), test::FakeMetafileBytes(300, 150));
  for (const Case& c : cases) {
    TdtpExposedMetafile s;
    // UseFakeReader puts the test reader in place, so the size comes from the fake's dimensions.
    test::UseFakeReader(s);
    s.SetBounds(3, 4, c.w, c.h);
    s.Image().LoadFromFile(folder.File("m.emf"));
    EXPECT_NEAR(s.DocWidth(), c.newW, 1e-4) << c.what;
    EXPECT_NEAR(s.DocHeight(), c.newH, 1e-4) << c.what;
    EXPECT_EQ(s.PreserveAspect(), c.locked) << c.what;
    if (c.locked) {
      EXPECT_NEAR(s.AspectRatio(), 2, 1e-5) << c.what;
    }
    // The left edge stays at 3 in every case, so only the size can change.
    EXPECT_EQ(s.DocLeft(), 3) << c.what;
  }
}

TEST(MetafileShape, AFileThatIsNoMetafileLeavesTheShapeEmptyAndUndrawn) {
  TScratchFolder folder;
  // Three bytes that form no metafile.
  test::WriteBytes(folder.File("m.wmf"), {1, 2, 3});
  TdtpExposedMetafile s;
  test::UseFakeReader(s);
  s.Image().LoadFromFile(folder.File("m.wmf"));
  // The failed load raises nothing and leaves the empty size at 0.
  EXPECT_EQ(s.DocWidth(), 0);
  s.SetBounds(0, 0, 10, 10);
  // No metafile object exists after the failed load, even once the box has a size.
  EXPECT_EQ(s.Metafile(), nullptr);
  TBitmap32 bmp(10, 10);
  TDeviceContext c;
  c.ScreenDpm = c.RenderDpm = 1;
  PaintInto(s, bmp, {0, 0, 10, 10}, c);
  // Nothing is drawn, so all 100 pixels stay zero.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(bmp.Bits()[i], 0u);
}

// The shape drawn at 1 pixel per mm into a transparent bitmap of its size.
TBitmap32 Draw(TdtpExposedMetafile& s) {
  // At 1 pixel per mm the 90 × 30 mm rect maps one to one onto the 90 × 30 bitmap.
  TBitmap32 bmp(90, 30);
  TDeviceContext c;
  c.ScreenDpm = c.RenderDpm = 1;
  PaintInto(s, bmp, {0, 0, 90, 30}, c);
  return bmp;
}

TEST(MetafileShape, APictureBeyondItsWorkBudgetIsReportedAndStops) {
  // Twenty thousand lines with a pen wider than the page: the playback stops once its
  // budget is spent instead of drawing for minutes, and the card hears why.
  TMetafileBuilder b(true, {0, 0, 90, 30});
  // The pen is far wider than the 90 × 30 frame, so each line costs heavy fill work, and 20 000 of
  // them exceed the playback's budget.
  b.SelectObject(b.CreatePen(PS_SOLID, 16384, 0x0000FF));
  b.MoveTo(0, 0);
  // Odd steps return to (0, 0) and even steps go to (90, 30), so every line crosses the middle
  // pixel checked below.
  for (int i = 0; i < 20'000; ++i) b.LineTo(i % 2 ? 0 : 90, i % 2 ? 0 : 30);
  const std::vector<uint8_t> bytes = b.Finish();

  TdtpDocument doc;
  std::vector<std::string> errors;
  // Budget overruns reach the caller through the document's OnLoadError, so the shape is added to
  // a document for the message to arrive.
  doc.OnLoadError = [&](TdtpDocument*, TdtpShape*, const std::string& e) { errors.push_back(e); };
  auto owned = std::make_unique<TdtpExposedMetafile>();
  TdtpExposedMetafile& s = *owned;
  doc.AddShape(std::move(owned));
  s.Image().SetExtension(".emf");
  s.Image().Data().Write(bytes.data(), bytes.size());
  s.SetBounds(0, 0, 90, 30);
  const TBitmap32 bmp = Draw(s);
  // Exactly one message is expected, the too-much-work one, rather than one for each record left
  // unplayed.
  EXPECT_EQ(errors, std::vector<std::string>{kMsgMetafileTooMuchWork});
  // The pen colour 0x0000FF, in the 0x00BBGGRR order, shows as opaque red where lines were already
  // drawn before the stop.
  EXPECT_EQ(bmp.Pixel(45, 15), 0xFFFF0000u) << "what was drawn before stays";
}

TEST(MetafileShape, OverridesApplyToEveryRecordAndOnlyWhileSet) {
  TBitmap32 pattern(8, 8);
  // The grey pattern is opaque and unlike every own brush, so a grey fill can only come from the
  // forced brush.
  pattern.Clear(0xFF808080u);
  struct Case {
    const char* what;
    bool pen, brush;
    TColor32 fills[3]; // the middle of each bar
  };
  // Own brushes: red, green, blue; the forced brush is yellow with a grey pattern, and the
  // pattern is what fills.
  const Case cases[] = {
      {"both off", false, false, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}},
      {"brush", false, true, {0xFF808080u, 0xFF808080u, 0xFF808080u}},
      {"pen only keeps the fills", true, false, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}},
      {"both", true, true, {0xFF808080u, 0xFF808080u, 0xFF808080u}},
  };

  for (const Case& c : cases) {
    TdtpExposedMetafile s;
    const test::TFakeMetafile* fake = nullptr;
    // The reader's state is handed back through fake, so the records it played can be inspected
    // after drawing.
    test::UseFakeReader(s, &fake);
    s.Image().SetExtension(".emf");
    const auto bytes = test::FakeMetafileBytes(90, 30);
    s.Image().Data().Write(bytes.data(), bytes.size());
    s.SetBounds(0, 0, 90, 30);
    s.SetPen(TPen{0x0080FF, 3, psSolid, pmCopy});
    s.SetBrush(TBrush{0x00FFFF, bsSolid, nullptr});
    s.SetBrushBitmap(&pattern);
    s.SetOverridePen(c.pen);
    s.SetOverrideBrush(c.brush);
    const TBitmap32 bmp = Draw(s);
    ASSERT_NE(fake, nullptr) << c.what;
    // The fake plays three bar records, one for each 30 mm bar, sampled at x = 15, 45 and 75.
    ASSERT_EQ(fake->Played.size(), 3u) << c.what;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(bmp.Pixel(15 + 30 * i, 15), c.fills[i]) << c.what << " bar " << i;
      const test::TPlayedRecord& r = fake->Played[static_cast<size_t>(i)];
      // A forced pen carries width 3 and colour 0x0080FF onto every record; without it, each
      // record keeps width 1 and its own colour from ThreeBars.
      EXPECT_EQ(r.Pen.Width, c.pen ? 3 : 1) << c.what << " bar " << i;
      EXPECT_EQ(r.Pen.Color, c.pen ? 0x0080FF : test::ThreeBars()[size_t(i)].PenColor) << c.what;
      // The forced brush carries its pattern.
      EXPECT_EQ(r.Brush.Bitmap, c.brush ? s.BrushBitmap() : nullptr) << c.what;
    }
    // (0, 29) is the bottom-left corner; its alpha byte of 0xFF shows that a touched pixel ends up
    // opaque.
    EXPECT_EQ(bmp.Pixel(0, 29) >> 24, 0xFFu) << "a touched pixel ends up opaque";
  }
}

TEST(MetafileShape, PenAndBrushAreWrittenOnlyWhileTheirOverrideIsSet) {
  TBitmap32 pattern(4, 4);
  pattern.Clear(0xFF336699u);
  struct Case {
    bool pen, brush;
  };
  for (const Case c : {Case{false, false}, {true, false}, {false, true}, {true, true}}) {
    TdtpExposedMetafile s;
    // The dot style, xor mode and cross brush differ from the defaults, so any written value can
    // be told apart from a default.
    s.SetPen(TPen{0x123456, 2, psDot, pmXor});
    s.SetBrush(TBrush{0x654321, bsCross, nullptr});
    s.SetBrushBitmap(&pattern);
    s.SetOverridePen(c.pen);
    s.SetOverrideBrush(c.brush);
    xml::TXmlDocument x;
    xml::TXmlNode root = x.CreateRoot("Shape");
    s.SaveToXml(root);
    const std::string what = std::to_string(c.pen) + "/" + std::to_string(c.brush);
    // Pen is written only with the pen override on, and Brush and BrushBitmap only with the brush
    // override on.
    EXPECT_EQ(bool(root.FindChild("Pen")), c.pen) << what;
    EXPECT_EQ(bool(root.FindChild("Brush")), c.brush) << what;
    EXPECT_EQ(bool(root.FindChild("BrushBitmap")), c.brush) << what;
    EXPECT_EQ(bool(root.FindChild("OverridePen")), c.pen) << "False is not written";
    // The image element is written whatever the overrides are.
    EXPECT_TRUE(root.FindChild("Image")) << what;
    if (c.pen) {
      const xml::TXmlNode p = root.FindChild("Pen");
      EXPECT_EQ(p.ReadString("Color"), "$00123456");
      // Mode, style and width are written as decimal text, and the colour as $-prefixed hex of
      // eight digits.
      EXPECT_EQ(p.ReadString("Mode"), "14");
      EXPECT_EQ(p.ReadString("Style"), "2");
      EXPECT_EQ(p.ReadString("Width"), "2");
    }
    if (c.brush) {
      EXPECT_EQ(root.FindChild("Brush").ReadString("Style"), "6") << "cross";
    }
  }
}

TEST(MetafileShape, ReadsPenAndBrushWithTheirDefaults) {
  struct Case {
    const char* what;
    const char* values; // appended to the shape's element
    TPen pen;
    TBrush brush;
  };
  // With an override off its element is ignored. With an override on, a missing element or value
  // takes the default: a width of 4 alone gives a black, solid, copy pen, and brush style 7 alone
  // gives a white diagonal-cross brush.
  const Case cases[] = {
      {"overrides off ignore the elements",
       "<Pen><Color>$00123456</Color><Width>5</Width></Pen><Brush><Style>1</Style></Brush>", TPen{},
       TBrush{}},
      {"missing elements give the defaults",
       "<OverridePen>True</OverridePen>"
       "<OverrideBrush>True</OverrideBrush>",
       TPen{}, TBrush{}},
      {"missing values give the defaults",
       "<OverridePen>True</OverridePen><Pen><Width>4</Width></Pen>"
       "<OverrideBrush>True</OverrideBrush><Brush><Style>7</Style></Brush>",
       TPen{clBlack, 4, psSolid, pmCopy}, TBrush{clWhite, bsDiagCross, nullptr}},
      {"every value",
       "<OverridePen>True</OverridePen><Pen><Color>$000000FF</Color><Mode>14</Mode>"
       "<Style>1</Style><Width>2</Width></Pen><OverrideBrush>True</OverrideBrush>"
       "<Brush><Color>$0000FF00</Color><Style>2</Style></Brush>",
       TPen{0x0000FF, 2, psDash, pmXor}, TBrush{0x00FF00, bsHorizontal, nullptr}},
  };
  for (const Case& c : cases) {
    TdtpExposedMetafile s;
    s.SetPen(TPen{0x777777, 9, psDot, pmXor}); // loading replaces what was there
    xml::TXmlDocument x;
    x.Parse("<Shape><ClassName>TdtpExposedMetafile</ClassName>" + std::string(c.values) +
            "</Shape>");
    // Loading resets pen and brush before reading, so the width-9 pen set above never survives.
    s.LoadFromXml(x.Root());
    EXPECT_EQ(s.Pen().Color, c.pen.Color) << c.what;
    EXPECT_EQ(s.Pen().Width, c.pen.Width) << c.what;
    EXPECT_EQ(s.Pen().Style, c.pen.Style) << c.what;
    EXPECT_EQ(s.Pen().Mode, c.pen.Mode) << c.what;
    EXPECT_EQ(s.Brush().Color, c.brush.Color) << c.what;
    EXPECT_EQ(s.Brush().Style, c.brush.Style) << c.what;
    // No case here produces a brush bitmap from the XML, so it stays null.
    EXPECT_EQ(s.BrushBitmap(), nullptr) << c.what;
  }
}

} // namespace
} // namespace dtp
