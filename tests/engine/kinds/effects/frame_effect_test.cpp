// The frame effect: margins (the larger of several frames, never their sum), the frame
// drawn behind the shape with its fill, line, hairline and corners, a negative width,
// persistence and registration.
#include <gtest/gtest.h>

#include <limits>

#include "engine/kinds/effects/frame_effect.h"
#include "engine/model/effect_shape.h"
#include "engine/model/render.h"
#include "platform/xml/xml.h"

namespace dtp {
namespace {

// An effect shape that paints its box in one opaque colour.
class TBoxShape : public TdtpEffectShape {
public:
  void Paint(TBitmap32& bitmap, const TDeviceContext&) override {
    bitmap.FillRect(DeviceLeft(), DeviceTop(), DeviceRight(), DeviceBottom(), 0xFF2080C0u);
  }
};

std::unique_ptr<TdtpFrameEffect> Frame(float width, float spacing, float radius = 0) {
  auto f = std::make_unique<TdtpFrameEffect>();
  f->SetFrameWidth(width);
  f->SetFrameSpacing(spacing);
  f->SetFrameRadius(radius);
  return f;
}

TEST(FrameEffect, MarginsAreTheLargestFrameNotTheSum) {
  struct Case {
    const char* what;
    std::vector<std::pair<float, float>> frames; // width, spacing
    float margin;
  };
  const Case cases[] = {
      {"defaults: 1 + 2 + 0.5", {{1, 2}}, 3.5f},
      {"two frames: the larger", {{1, 2}, {0.5f, 5}}, 6},
      {"two frames the other way round", {{0.5f, 5}, {1, 2}}, 6},
      {"a hairline at no distance", {{0, 0}}, 0.5f},
      {"negative width", {{-1, 2}}, 1.5f},
      {"never below 0", {{-5, 1}}, 0},
      {"NaN leaves the margins alone", {{std::numeric_limits<float>::quiet_NaN(), 1}}, 0},
  };
  for (const Case& c : cases) {
    TBoxShape s;
    s.SetBounds(0, 0, 10, 10);
    for (const auto& [w, sp] : c.frames) s.AddEffect(Frame(w, sp));
    for (float m : {s.OuterLeft(), s.OuterTop(), s.OuterRight(), s.OuterBottom()})
      EXPECT_FLOAT_EQ(m, c.margin) << c.what;
  }
  // A larger margin the shape already has stays.
  TBoxShape s;
  s.SetCurb(7, 0, 0, 0);
  s.AddEffect(Frame(1, 2));
  EXPECT_FLOAT_EQ(s.OuterLeft(), 7);
  EXPECT_FLOAT_EQ(s.OuterTop(), 3.5f);
}

// A 10 × 10 mm box at 4 px/mm drawn through its cache with one frame. With the default
// spacing of 2 mm and width w the cache has 2 + w + 0.5 mm of margin.
class FramePaint : public ::testing::Test {
protected:
  void SetUp() override { shape.SetBounds(0, 0, 10, 10); }
  TdtpFrameEffect& Add(std::unique_ptr<TdtpFrameEffect> f) {
    TdtpFrameEffect* p = f.get();
    shape.AddEffect(std::move(f));
    return *p;
  }
  // The cache pixel at (x, y) mm of the shape's frame.
  TColor32 At(float x, float y) {
    const TFloatPoint p = shape.LocalToCachePixel({x, y});
    return shape.CacheBitmap()->Pixel(static_cast<int>(p.X), static_cast<int>(p.Y));
  }
  void Render() {
    TDeviceContext c;
    c.ScreenDpm = c.RenderDpm = 4;
    TBitmap32 target(80, 80);
    DrawShape(shape, target, {-5, -5, 15, 15}, true, c);
    ASSERT_NE(shape.CacheBitmap(), nullptr);
  }
  TBoxShape shape;
  static constexpr TColor32 kShape = 0xFF2080C0u, kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;
};

TEST_F(FramePaint, FillBetweenBoxAndLineAndTheLineAtTheSpacing) {
  Add(Frame(1, 2));
  Render();
  EXPECT_EQ(At(5.1f, 5.1f), kShape) << "the shape stays in front";
  EXPECT_EQ(At(-1.1f, 5.1f), kWhite) << "the fill between box and line";
  EXPECT_EQ(At(-2.4f, 5.1f), kBlack) << "the line, half its width outside the path";
  EXPECT_EQ(At(-1.6f, 5.1f), kBlack) << "and half inside";
  EXPECT_EQ(At(-2.9f, 5.1f), 0u) << "outside the frame";
  EXPECT_EQ(At(-2.4f, -2.4f), kBlack) << "square corners";
}

TEST_F(FramePaint, FillAlphaAndColours) {
  TdtpFrameEffect& f = Add(Frame(1, 2));
  f.SetFillAlpha(0);
  f.SetFrameColor(0x0000FF);
  Render();
  EXPECT_EQ(At(-1.1f, 5.1f), 0u) << "FillAlpha 0 draws no fill";
  EXPECT_EQ(At(-2.4f, 5.1f), 0xFFFF0000u) << "the line in FrameColor";
  f.SetFillAlpha(300);
  f.SetFillColor(0x00FF00);
  Render();
  EXPECT_EQ(At(-1.1f, 5.1f), 0xFF00FF00u) << "above 255 counts as 255";
  f.SetFillAlpha(128);
  Render();
  EXPECT_EQ(At(-1.1f, 5.1f), 0x8000FF00u);
}

TEST_F(FramePaint, WidthZeroIsAHairlineAndANegativeWidthDrawsNoLine) {
  TdtpFrameEffect& f = Add(Frame(0, 2));
  f.SetFillAlpha(0);
  Render();
  // The path runs along x = -2 mm, pixel edge of the cache: a one-pixel line split over
  // the two pixel columns beside it.
  EXPECT_EQ(At(-1.6f, 5.1f), 0u);
  EXPECT_NEAR(int(At(-1.9f, 5.1f) >> 24), 128, 2);
  EXPECT_NEAR(int(At(-2.1f, 5.1f) >> 24), 128, 2);
  EXPECT_EQ(At(-2.4f, 5.1f), 0u);

  f.SetFrameWidth(-1);
  f.SetFillAlpha(255);
  Render();
  EXPECT_EQ(At(-1.9f, 5.1f), kWhite) << "the fill reaches the path";
  const TBitmap32& cache = *shape.CacheBitmap();
  for (int y = 0; y < cache.Height(); ++y)
    for (int x = 0; x < cache.Width(); ++x)
      ASSERT_NE(cache.Pixel(x, y) & 0xFFFFFF, 0u) << "no line anywhere: " << x << "," << y;
}

TEST_F(FramePaint, RadiusBeyondHalfTheSmallerSideGivesHalfCircleCorners) {
  shape.SetBounds(0, 0, 10, 6);
  TdtpFrameEffect& f = Add(Frame(1, 2, 50));
  Render();
  // r = 3 (half of 6): the corner of the frame's rectangle is cut off, the middle of its
  // left side is not.
  // The arc around (1, 1) of radius 3 passes 2.97 mm from the corner point (-1.1, -1.1).
  EXPECT_EQ(At(-1.9f, -1.9f), 0u);
  EXPECT_EQ(At(-1.1f, -1.1f), kBlack);
  EXPECT_EQ(At(-2.4f, 3.1f), kBlack);
  f.SetFrameRadius(0);
  Render();
  EXPECT_EQ(At(-1.9f, -1.9f), kBlack);
  EXPECT_EQ(At(-1.1f, -1.1f), kWhite);
}

TEST(FrameEffect, WithoutAShapeApplyChangesNothing) {
  TdtpFrameEffect f;
  TBitmap32 b(4, 4);
  b.Clear(0x80112233u);
  f.Apply(b, TDeviceContext{});
  EXPECT_EQ(b.Pixel(2, 2), 0x80112233u);
}

TEST(FrameEffect, SavesInItsOrderAndLoadsBackByteIdentical) {
  TdtpFrameEffect f;
  f.SetFillAlpha(77);
  f.SetFillColor(0x102030);
  f.SetFrameWidth(0.75f);
  f.SetFrameSpacing(3.5f);
  f.SetFrameRadius(2.25f);
  f.SetFrameColor(0x405060);
  f.SetEnabled(false); // the written default: left out
  f.SetSource(-1);
  xml::TXmlDocument x;
  xml::TXmlNode root = x.CreateRoot("effect");
  f.SaveToXml(root);
  std::vector<std::string> names;
  for (const xml::TXmlNode& e : root.Elements()) names.push_back(e.Name());
  const std::vector<std::string> expected{"ClassName",   "Source",     "FillAlpha",
                                          "FillColor",   "FrameWidth", "FrameSpacing",
                                          "FrameRadius", "FrameColor"};
  EXPECT_EQ(names, expected);
  const std::string saved = x.WriteIndented();

  auto copy = CreateEffect(root.ReadString("ClassName"));
  copy->LoadFromXml(root);
  xml::TXmlDocument y;
  copy->SaveToXml(y.CreateRoot("effect"));
  EXPECT_EQ(y.WriteIndented(), saved);
  const auto& c = dynamic_cast<const TdtpFrameEffect&>(*copy);
  EXPECT_EQ(c.FrameRadius(), 2.25f);
  EXPECT_EQ(c.FillColor(), 0x102030);

  // The defaults of a new frame, most of them away from the written defaults.
  TdtpFrameEffect fresh;
  xml::TXmlDocument z;
  fresh.SaveToXml(z.CreateRoot("effect"));
  TdtpFrameEffect back;
  back.LoadFromXml(z.Root());
  EXPECT_EQ(back.FillAlpha(), 255);
  EXPECT_EQ(back.FillColor(), clWhite);
  EXPECT_EQ(back.FrameWidth(), 1);
  EXPECT_EQ(back.FrameSpacing(), 2);
  EXPECT_EQ(back.FrameRadius(), 0);
  EXPECT_EQ(back.FrameColor(), clBlack);
}

TEST(FrameEffect, IsARegisteredPublicEffect) {
  const TEffectClassHolder* h = FindEffectClass("TdtpFrameEffect");
  EXPECT_EQ(h->Name, "TdtpFrameEffect");
  EXPECT_TRUE(h->Public);
  EXPECT_EQ(CreateEffect("TdtpFrameEffect")->GetDisplayName(), "Frame");
}

} // namespace
} // namespace dtp
