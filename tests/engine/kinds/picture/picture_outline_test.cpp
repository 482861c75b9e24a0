// Pictures cut to an outline: each kind's shape in the box, the frame and the shadow that
// follow a heart, undo, and cards written with and without an outline.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/kinds/effects/frame_effect.h"
#include "engine/kinds/effects/shadow_effect.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/render.h"
#include "engine/persistence/memory_stream.h"
#include "platform/xml/xml.h"

namespace dtp {
namespace {

constexpr TColor32 kPhoto = 0xFF3366CCu;

// A one-colour photo in a 40 × 30 mm box, drawn through its cache at 4 px/mm.
class OutlinedPicture : public ::testing::Test {
protected:
  void SetUp() override {
    picture.Clear(kPhoto);
    shape.Image().SetBitmap(&picture);
    shape.SetBounds(0, 0, 40, 30);
  }
  template <class E> E& Add() {
    auto e = std::make_unique<E>();
    E* p = e.get();
    shape.AddEffect(std::move(e));
    return *p;
  }
  void Render() {
    TDeviceContext c;
    c.ScreenDpm = c.RenderDpm = 4;
    TBitmap32 target(240, 200);
    DrawShape(shape, target, {-10, -10, 50, 40}, true, c);
    // A cut picture is drawn through its own cache, never straight onto the page.
    ASSERT_NE(shape.CacheBitmap(), nullptr);
  }
  // The cache pixel at (x, y) mm of the shape's frame; 0 outside the cache.
  TColor32 At(float x, float y) const {
    if (!shape.CacheBitmap()) return 0;
    const TFloatPoint p = shape.LocalToCachePixel({x, y});
    const TBitmap32& cache = *shape.CacheBitmap();
    const int px = static_cast<int>(std::floor(p.X)), py = static_cast<int>(std::floor(p.Y));
    if (px < 0 || py < 0 || px >= cache.Width() || py >= cache.Height()) return 0;
    return cache.Pixel(px, py);
  }
  static uint32_t Alpha(TColor32 c) { return c >> 24; }
  TBitmap32 picture{16, 12};
  TdtpBitmapShape shape;
};

TEST_F(OutlinedPicture, EachOutlineCutsThePictureToItsShape) {
  struct Case {
    TPictureOutline kind;
    std::vector<TFloatPoint> inside, outside; // mm in the 40 × 30 box
  };
  const std::vector<TFloatPoint> corners{
      {0.4f, 0.4f}, {39.6f, 0.4f}, {0.4f, 29.6f}, {39.6f, 29.6f}};
  const auto with = [&](std::vector<TFloatPoint> more) {
    more.insert(more.end(), corners.begin(), corners.end());
    return more;
  };
  const Case cases[] = {
      {poOval, {{20, 15}, {0.6f, 15}, {20, 0.6f}, {39.4f, 15}}, with({{4, 3}, {36, 27}})},
      // The dip between the lobes at the top, the tip at the bottom.
      {poHeart, {{20, 15}, {10, 3}, {30, 3}, {20, 28}}, with({{20, 1}, {3, 25}, {37, 25}})},
      // One point straight up, two at the sides, two at the bottom.
      {poStar, {{20, 15}, {20, 1.5f}, {1, 11.5f}, {39, 11.5f}}, with({{8, 3}, {20, 29}})},
      // Corners of radius 5 mm; the edges reach the box.
      {poRoundRect, {{20, 15}, {0.3f, 15}, {20, 0.3f}, {2, 2}}, with({{0.6f, 0.6f}})},
      // Bumps of radius 3 mm centred 3 mm inside the box, 6 mm apart on the left edge
      // (y = 9, 15, 21, 27): the edge between two bumps is cut away.
      {poScallop, {{20, 15}, {0.5f, 15}, {0.5f, 21}}, with({{0.2f, 18}, {0.2f, 12}})},
  };
  for (const Case& c : cases) {
    shape.SetOutline(c.kind);
    ASSERT_NO_FATAL_FAILURE(Render());
    for (const TFloatPoint p : c.inside)
      EXPECT_EQ(At(p.X, p.Y), kPhoto) << "outline " << c.kind << " inside at " << p.X << "," << p.Y;
    for (const TFloatPoint p : c.outside)
      EXPECT_EQ(At(p.X, p.Y), 0u) << "outline " << c.kind << " outside at " << p.X << "," << p.Y;
    // The edge is antialiased: some pixel in the box is partly covered.
    const TBitmap32& cache = *shape.CacheBitmap();
    bool soft = false;
    for (int i = 0; i < cache.Width() * cache.Height() && !soft; ++i)
      soft = Alpha(cache.Bits()[i]) > 0 && Alpha(cache.Bits()[i]) < 255;
    EXPECT_TRUE(soft) << "outline " << c.kind;
  }
  // Back to the rectangle: a plain picture goes straight onto the page again.
  shape.SetOutline(poRectangle);
  EXPECT_FALSE(shape.HasBitmapEffects());
}

TEST_F(OutlinedPicture, AnOvalInASquareBoxIsACircle) {
  shape.SetBounds(0, 0, 30, 30);
  shape.SetOutline(poOval);
  ASSERT_NO_FATAL_FAILURE(Render());
  for (int deg = 0; deg < 360; deg += 15) {
    const double a = deg * 3.14159265358979 / 180;
    const auto x = static_cast<float>(15 + 14.3 * std::cos(a));
    const auto y = static_cast<float>(15 + 14.3 * std::sin(a));
    EXPECT_EQ(At(x, y), kPhoto) << deg << " degrees, just inside";
    EXPECT_EQ(At(static_cast<float>(15 + 15.7 * std::cos(a)),
                 static_cast<float>(15 + 15.7 * std::sin(a))),
              0u)
        << deg << " degrees, just outside";
  }
}

TEST_F(OutlinedPicture, TheFrameFollowsTheHeart) {
  TdtpFrameEffect& frame = Add<TdtpFrameEffect>();
  frame.SetFrameWidth(1);
  frame.SetFrameSpacing(2);
  frame.SetFrameColor(0x0000FF); // red
  shape.SetOutline(poHeart);
  ASSERT_NO_FATAL_FAILURE(Render());
  constexpr TColor32 kLine = 0xFFFF0000u, kFill = 0xFFFFFFFFu;
  // The heart's widest points are its sides, about a quarter down; the frame's heart is
  // 2 mm wider on each side, its line 1 mm wide across that.
  EXPECT_EQ(At(-2, 8), kLine) << "the line on the heart's left side";
  EXPECT_EQ(At(42, 8), kLine) << "the line on the heart's right side";
  EXPECT_EQ(At(-1, 8), kFill) << "the frame's fill between line and photo";
  EXPECT_EQ(At(20, 15), kPhoto) << "the photo in front";
  // Where a box frame would have its corners and its top edge, there is nothing.
  for (const TFloatPoint p : {TFloatPoint{-2, -2}, TFloatPoint{42, -2}, TFloatPoint{-2, 32},
                              TFloatPoint{42, 32}, TFloatPoint{20, -2}})
    EXPECT_EQ(At(p.X, p.Y), 0u) << "nothing at " << p.X << "," << p.Y;
  // The dip between the lobes is framed below the box's top edge.
  bool lineInDip = false;
  for (float y = 0; y < 10 && !lineInDip; y += 0.25f) lineInDip = At(20, y) == kLine;
  EXPECT_TRUE(lineInDip) << "the line follows the dip";
}

TEST_F(OutlinedPicture, TheShadowFollowsTheHeart) {
  TdtpShadowEffect& shadow = Add<TdtpShadowEffect>();
  shadow.SetDeltaX(3);
  shadow.SetDeltaY(3);
  shadow.SetBlur(0);
  shadow.SetIntensity(1);
  shape.SetOutline(poHeart);
  ASSERT_NO_FATAL_FAILURE(Render());
  // Beyond the photo's right side, where the moved heart reaches.
  EXPECT_GT(Alpha(At(41.5f, 11)), 200u) << "shadow beside the heart's right side";
  // Below the box's bottom corners a box shadow would lie; the heart's has none there.
  EXPECT_EQ(At(41.5f, 31.5f), 0u) << "no shadow of the box's corner";
  EXPECT_EQ(At(3.5f, 31.5f), 0u);
  EXPECT_GT(Alpha(At(23, 32)), 200u) << "the shadow of the heart's tip";
  // Inside the box, below the heart's left lobe: a box's shadow would lie here, the moved
  // heart does not reach.
  EXPECT_EQ(At(7, 25), 0u);
}

TEST(PictureOutline, BoxesACardCanHoldGiveBoundedOrNoOutlines) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float w, h;
    bool outline;
  };
  const Case cases[] = {
      {"an ordinary box", 40, 30, true},
      {"a long thin strip", 1e6f, 0.5f, true},
      {"no width", 0, 30, false},
      {"a negative width", -5, 30, false},
      {"NaN", kNaN, 30, false},
      {"infinite", kInf, 30, false},
      {"infinite height", 30, kInf, false},
  };
  for (const Case& c : cases)
    for (int kind = poOval; kind < kPictureOutlineCount; ++kind) {
      TFloatPath path;
      const bool made =
          AddPictureOutlinePath(path, PictureOutlineFromInt(kind), 0, 0, c.w, c.h, 2, 4);
      EXPECT_EQ(made, c.outline) << c.what << ", outline " << kind;
      if (!made) {
        EXPECT_TRUE(path.empty()) << c.what;
        continue;
      }
      ASSERT_EQ(path.size(), 1u) << c.what;
      EXPECT_GE(path[0].size(), 3u) << c.what << ", outline " << kind;
      EXPECT_LE(path[0].size(), 200000u) << c.what << ", outline " << kind;
    }
  TFloatPath path;
  EXPECT_FALSE(AddPictureOutlinePath(path, poRectangle, 0, 0, 40, 30, 0, 4)) << "the box itself";
  EXPECT_TRUE(path.empty());
}

TEST(PictureOutline, EveryKindIsOneUndoStep) {
  TdtpDocument doc;
  auto owned = std::make_unique<TdtpBitmapShape>();
  TdtpBitmapShape* s = owned.get();
  s->SetBounds(0, 0, 40, 30);
  doc.AddShape(std::move(owned));
  doc.ClearUndo();
  for (const TPictureOutline kind : {poOval, poHeart, poStar, poRoundRect, poScallop}) {
    s->SetOutline(kind);
    ASSERT_EQ(doc.UndoCount(), 1) << kind;
    EXPECT_EQ(doc.UndoItems(0)->Kind, ckProperty);
    EXPECT_EQ(doc.UndoItems(0)->Name, "Outline");
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(s->Outline(), poRectangle) << kind;
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(s->Outline(), kind);
    ASSERT_TRUE(doc.Undo());
    doc.ClearUndo();
  }
  s->SetOutline(poRectangle);
  EXPECT_EQ(doc.UndoCount(), 0) << "an unchanged outline records nothing";
  s->SetOutline(static_cast<TPictureOutline>(99));
  EXPECT_EQ(s->Outline(), poRectangle) << "an unknown kind is the rectangle";
  EXPECT_EQ(doc.UndoCount(), 0);
}

// A picture shape as a card stores it, and the page drawn as a whole.
std::string ShapeXml(const TdtpShape& s) {
  xml::TXmlDocument d;
  s.SaveToXml(d.CreateRoot("Shape"));
  return d.WriteCompact();
}

TBitmap32 RenderPage(TdtpDocument& doc) {
  TDeviceContext c;
  c.ScreenDpm = c.RenderDpm = 3;
  TdtpPage* page = doc.CurrentPage();
  TBitmap32 bmp(int(page->DocWidth() * 3), int(page->DocHeight() * 3));
  bmp.Clear(0xFF808080u);
  DrawShape(*page, bmp, {0, 0, page->DocWidth(), page->DocHeight()}, true, c);
  return bmp;
}

TEST(PictureOutline, ACardKeepsTheOutlineAndOldCardsKeepTheirBox) {
  TBitmap32 picture(16, 12);
  picture.Clear(kPhoto);
  for (const TPictureOutline kind : {poRectangle, poHeart, poScallop}) {
    TvqMemoryStream card;
    std::string xmlBefore;
    TBitmap32 before;
    {
      TdtpDocument doc;
      auto owned = std::make_unique<TdtpBitmapShape>();
      TdtpBitmapShape* s = owned.get();
      doc.AddShape(std::move(owned));
      s->Image().SetStorage(rsEmbedded);
      s->Image().SetBitmap(&picture);
      s->SetBounds(10, 10, 40, 30);
      s->AddEffect(std::make_unique<TdtpFrameEffect>());
      s->SetOutline(kind);
      xmlBefore = ShapeXml(*s);
      // A rectangle writes nothing new: a card without outlines reads as it always did.
      EXPECT_EQ(xmlBefore.find("Outline") == std::string::npos, kind == poRectangle) << kind;
      before = RenderPage(doc);
      doc.SaveToStream(card);
    }
    TdtpDocument loaded;
    loaded.LoadFromStream(card);
    auto* s = dynamic_cast<TdtpBitmapShape*>(loaded.CurrentPage()->Shapes(0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Outline(), kind);
    EXPECT_EQ(ShapeXml(*s), xmlBefore) << kind;
    const TBitmap32 after = RenderPage(loaded);
    ASSERT_EQ(after.Width(), before.Width());
    for (int i = 0; i < after.Width() * after.Height(); ++i)
      ASSERT_EQ(after.Bits()[i], before.Bits()[i]) << "outline " << kind << " pixel " << i;
  }
}

TEST(PictureOutline, ValuesACardCannotMeanAreTheBox) {
  for (const char* value : {"99", "-1", "Herz", ""}) {
    xml::TXmlDocument d;
    TdtpBitmapShape source;
    source.SaveToXml(d.CreateRoot("Shape"));
    d.Root().AddChild("Outline").SetValue(value);
    TdtpBitmapShape s;
    s.LoadFromXml(d.Root());
    EXPECT_EQ(s.Outline(), poRectangle) << value;
    EXPECT_FALSE(s.HasBitmapEffects()) << "a plain picture is drawn as before";
  }
}

} // namespace
} // namespace dtp
