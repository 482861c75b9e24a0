// The shadow's steps: box passes, shifts and transposes by hand, and the portable and the
// fastest kernels against the reference on random values and awkward sizes: widths and
// heights around the eight-lane groups and the 64-column blocks, windows 1 … 64, shifts
// across row ends and past the ends, intensities whose values fit 16 bits and ones that do
// not, guard values after the bitmap.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/kinds/effects/shadow_kernels.h"

namespace dtp::shadow {
namespace {

using Values = std::vector<uint32_t>;

TEST(ShadowSteps, BoxPassAveragesItsWindowWithZerosOutside) {
  struct Case {
    const char* what;
    Values in;
    int n, h;
    Values out;
  };
  const Case cases[] = {
      {"window 3 centred", {0, 0, 9, 0, 0}, 3, 1, {0, 3, 3, 3, 0}},
      {"sums are truncated", {1, 1, 0, 0}, 3, 1, {0, 0, 0, 0}},
      {"zeros count outside the ends", {6, 6, 6}, 3, 1, {4, 6, 4}},
      {"window 4 leaning forward (h 2)", {0, 0, 0, 8, 0, 0, 0}, 4, 2, {0, 2, 2, 2, 2, 0, 0}},
      {"window 4 leaning back (h 1)", {0, 0, 0, 8, 0, 0, 0}, 4, 1, {0, 0, 2, 2, 2, 2, 0}},
      {"a sequence shorter than the window is left alone", {5, 5}, 3, 1, {7, 7}},
      {"large values do not overflow",
       {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
       3,
       1,
       {0xAAAAAAAAu, 0xFFFFFFFFu, 0xAAAAAAAAu}},
  };
  for (const Case& c : cases) {
    Values out(c.in.size(), 7);
    BoxPass(c.in.data(), out.data(), int64_t(c.in.size()), c.n, c.h);
    EXPECT_EQ(out, c.out) << c.what;
  }
}

TEST(ShadowSteps, ShiftMovesAlongTheSequenceAcrossRowEnds) {
  struct Case {
    int64_t s;
    Values out;
  };
  const Values in{1, 2, 3, 4, 5, 6};
  const Case cases[] = {
      {0, {1, 2, 3, 4, 5, 6}},   {2, {0, 0, 1, 2, 3, 4}},  {-1, {2, 3, 4, 5, 6, 0}},
      {6, {0, 0, 0, 0, 0, 0}},   {-6, {0, 0, 0, 0, 0, 0}}, {7, {1, 2, 3, 4, 5, 6}},
      {-99, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    Values v = in;
    ShiftValues(v.data(), int64_t(v.size()), c.s);
    EXPECT_EQ(v, c.out) << "s = " << c.s;
  }
}

TEST(ShadowSteps, TransposeWritesColumnsOneAfterAnother) {
  const Values v{1, 2, 3, 4, 5, 6}; // 3 wide, 2 high
  Values t(6);
  Transpose(v.data(), t.data(), 3, 2);
  EXPECT_EQ(t, (Values{1, 4, 2, 5, 3, 6}));
}

TEST(ShadowSteps, ValuesOfAlphaRoundAndHoldToTheirRange) {
  EXPECT_EQ(ShadowValue(255, 0.7f), 45696u) << "255 · 256 · 0.7 rounded";
  EXPECT_EQ(ShadowValue(255, 2), 130560u);
  EXPECT_EQ(ShadowValue(1, 1), 256u);
  EXPECT_EQ(ShadowValue(0, 5), 0u);
  EXPECT_EQ(ShadowValue(255, -1), 0u) << "a negative intensity draws nothing";
  EXPECT_EQ(ShadowValue(255, std::nan("")), 0u);
  EXPECT_EQ(ShadowValue(255, 1e30), 0xFFFFFFFFu);
}

// Random values as the shadow makes them: mostly 0 or one full value with some edges.
Values RandomValues(std::mt19937& rng, int64_t count, uint32_t maxValue) {
  Values v(size_t(count), 0);
  for (uint32_t& x : v) {
    const uint32_t pick = rng() % 4;
    x = pick == 0   ? 0
        : pick == 1 ? maxValue
                    : static_cast<uint32_t>(rng() % (uint64_t(maxValue) + 1));
  }
  return v;
}

TEST(ShadowKernels, FastBlurMatchesTheReferenceOnAwkwardSizes) {
  std::mt19937 rng(7);
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{1, 1},   {1, 7},     {7, 1},   {2, 3},  {5, 5},   {13, 4},
                        {4, 13},  {31, 17},   {64, 9},  {9, 64}, {33, 65}, {101, 37},
                        {3, 200}, {130, 121}, {57, 170}}; // the last ones span several strips
  const uint32_t maxima[] = {65280, 45696, 130560, 1000000, 0xFFFFFFFFu};
  int compared = 0;
  for (const Size& size : sizes)
    for (int64_t n = 0; n <= 64; n += (n < 20 ? 1 : 7))
      for (uint32_t maxValue : maxima) {
        const int64_t count = int64_t(size.w) * size.h;
        Values ref = RandomValues(rng, count, maxValue);
        ref.resize(size_t(count) + 8, 0xDEADBEEFu); // guards after the array
        Values portable = ref, fast = ref;
        ShadowKernels().At(klReference).Blur(ref.data(), size.w, size.h, n, maxValue);
        ShadowKernels().At(klPortable).Blur(portable.data(), size.w, size.h, n, maxValue);
        ShadowKernels().At(klOptimised).Blur(fast.data(), size.w, size.h, n, maxValue);
        ASSERT_EQ(portable, ref) << size.w << " x " << size.h << ", n " << n << ", max "
                                 << maxValue;
        ASSERT_EQ(fast, ref) << size.w << " x " << size.h << ", n " << n << ", max " << maxValue;
        for (size_t g = size_t(count); g < ref.size(); ++g) ASSERT_EQ(ref[g], 0xDEADBEEFu);
        ++compared;
      }
  EXPECT_GT(compared, 1000);
}

TEST(ShadowKernels, FastShadowMatchesTheReferenceOnRandomPictures) {
  std::mt19937 rng(11);
  struct Case {
    int w, h;
    TShadowParams p;
  };
  const Case cases[] = {
      {1, 1, {0.7, 0, 15, 0}},
      {17, 9, {0.7, 3 + 2 * 17, 5, 0x123456}},
      {40, 30, {0.7, 20 + 10 * 40, 15, 0}},
      {40, 30, {2, -5, 4, 0xFF00FF}},
      {40, 30, {1, 0, 1, 0}},
      {23, 29, {0.5, 1200, 2, 0x00FF00}},
      {23, 29, {0.5, 23 * 29, 9, 0}},
      {23, 29, {0.5, -23 * 29 - 1, 9, 0}},
      {64, 48, {10, 7, 30, 0x808080}},
      {64, 48, {-1, 7, 3, 0}},
      {64, 48, {1e12, 7, 3, 0}},
      {9, 64, {0.7, 0, 100, 0}},
  };
  for (const Case& c : cases) {
    const size_t count = size_t(c.w) * c.h;
    Values ref(count + 4, 0xC0FFEE00u);
    for (size_t k = 0; k < count; ++k) {
      // Opaque, transparent and half-covered pixels, with colour bytes in the transparent
      // ones (a cache cleared to the page colour).
      const uint32_t pick = rng() % 3;
      const uint32_t alpha = pick == 0 ? 255 : pick == 1 ? 0 : rng() % 256;
      ref[k] = (alpha << 24) | (rng() & 0xFFFFFF);
    }
    Values portable = ref, fast = ref;
    ShadowKernels().At(klReference).Shadow(ref.data(), c.w, c.h, c.p);
    ShadowKernels().At(klPortable).Shadow(portable.data(), c.w, c.h, c.p);
    ShadowKernels().At(klOptimised).Shadow(fast.data(), c.w, c.h, c.p);
    EXPECT_EQ(portable, ref) << c.w << " x " << c.h << ", s " << c.p.Shift << ", n " << c.p.Window;
    EXPECT_EQ(fast, ref) << c.w << " x " << c.h << ", s " << c.p.Shift << ", n " << c.p.Window;
    EXPECT_EQ(ref[count], 0xC0FFEE00u);
  }
}

// A cache as shapes leave it: transparent (with colour bytes) around runs of opaque pixels
// with a few translucent ones at their ends, so that whole groups of eight are opaque or
// transparent and others are mixed.
Values CachePicture(std::mt19937& rng, int w, int h) {
  Values v(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const int from = int(rng() % uint32_t(w)), to = from + int(rng() % uint32_t(w - from + 1));
    for (int x = 0; x < w; ++x) {
      uint32_t alpha = x >= from && x < to ? 255 : 0;
      if (x == from || x + 1 == to || rng() % 50 == 0) alpha = rng() % 256;
      v[size_t(y) * w + x] = (alpha << 24) | (rng() & 0xFFFFFF);
    }
  }
  return v;
}

TEST(ShadowKernels, FastShadowMatchesTheReferenceAcrossSizesWindowsAndShifts) {
  std::mt19937 rng(23);
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{1, 1},  {3, 2},  {7, 5},   {9, 13},   {31, 17},
                        {64, 9}, {8, 64}, {65, 66}, {130, 41}, {137, 71}};
  // 0.7 and 1 give values up to 45696 and 65280, 2 up to 130560.
  const double intensities[] = {0.7, 1, 2};
  int compared = 0;
  for (const Size& size : sizes) {
    const int64_t count = int64_t(size.w) * size.h;
    const int64_t shifts[] = {0, 1, -1, 3 * size.w + 2, -2 * size.w - 5, count - 1, -count};
    for (int64_t n = 0; n <= 64; n += (n < 20 ? 1 : 4))
      for (int turn = 0; turn < 2; ++turn) {
        const int64_t s = shifts[(2 * n + turn) % 7];
        TShadowParams p;
        p.Intensity = intensities[compared % 3];
        p.Shift = s;
        p.Window = n;
        p.Color = rng() & 0xFFFFFF;
        Values ref = CachePicture(rng, size.w, size.h);
        ref.resize(size_t(count) + 9, 0xDEADBEEFu); // guards after the bitmap
        Values portable = ref, fast = ref;
        ShadowKernels().At(klReference).Shadow(ref.data(), size.w, size.h, p);
        ShadowKernels().At(klPortable).Shadow(portable.data(), size.w, size.h, p);
        ShadowKernels().At(klOptimised).Shadow(fast.data(), size.w, size.h, p);
        const auto what = [&] {
          return testing::Message() << size.w << " x " << size.h << ", n " << n << ", s " << s
                                    << ", intensity " << p.Intensity;
        };
        ASSERT_EQ(portable, ref) << what();
        ASSERT_EQ(fast, ref) << what();
        for (size_t g = size_t(count); g < ref.size(); ++g) ASSERT_EQ(ref[g], 0xDEADBEEFu);
        ++compared;
      }
  }
  EXPECT_GT(compared, 600);
}

// The fast blur works in bands of rows and merges finished rows while later bands still read
// the bitmap; a shift that moves values down by more than the columns reach ahead has to
// read pixels before any merge. Around that limit the results stay the reference's.
TEST(ShadowKernels, FastShadowMatchesTheReferenceForShiftsAroundTheMergeLimit) {
  std::mt19937 rng(31);
  const int w = 40, h = 150;
  for (int64_t n : {3, 4, 9, 15, 16}) {
    const int64_t b = n / 2, c = n % 2 ? b : std::max<int64_t>(1, b - 1);
    const int64_t ahead = 2 * b + 2 * c, behind = 4 * (n - 1) - ahead;
    const int64_t limit = ahead * w - behind;
    for (int64_t s : {limit - 1, limit, limit + 1, limit + w}) {
      TShadowParams p;
      p.Intensity = 0.7;
      p.Shift = s;
      p.Window = n;
      Values ref = CachePicture(rng, w, h);
      Values portable = ref, fast = ref;
      ShadowKernels().At(klReference).Shadow(ref.data(), w, h, p);
      ShadowKernels().At(klPortable).Shadow(portable.data(), w, h, p);
      ShadowKernels().At(klOptimised).Shadow(fast.data(), w, h, p);
      ASSERT_EQ(portable, ref) << "n " << n << ", s " << s;
      ASSERT_EQ(fast, ref) << "n " << n << ", s " << s;
    }
  }
}

} // namespace
} // namespace dtp::shadow
