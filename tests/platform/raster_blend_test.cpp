#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "platform/core/cpu.h"
#include "platform/raster/blend.h"
#include "platform/raster/blend_kernels.h"

namespace dtp {
namespace {

TEST(MergeColor32, FollowsTheFixedArithmetic) {
  struct Case {
    TColor32 f, b;
    uint8_t m;
    TColor32 expected;
  };
  const Case cases[] = {
      {0xFF123456, 0x80ABCDEF, 255, 0xFF123456}, // opaque foreground, full master alpha
      {0xFF123456, 0x80ABCDEF, 0, 0x80ABCDEF},   // opaque foreground, no master alpha
      {0x00123456, 0x80ABCDEF, 255, 0x80ABCDEF}, // transparent foreground
      {0x80123456, 0x00ABCDEF, 200, 0x64123456}, // transparent background: 128·200 div 255
      {0x80FF0000, 0xFF0000FF, 255, 0xFF7F007F}, // half red over opaque blue
      {0xFFFF0000, 0xFFFFFFFF, 128, 0xFFFE7F7F}, // master alpha 128 over white; the
                                                 // rule truncates 255 to 254
      {0x40FFFFFF, 0x40000000, 255, 0x708F8F8F}, // two translucent layers: Ra 112
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MergeColor32(c.f, c.b, c.m), c.expected)
        << std::hex << c.f << " over " << c.b << " m " << std::dec << int(c.m);
  }
}

TEST(MergeColor32, StatedIdentities) {
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    const TColor32 f = rng(), b = rng();
    const uint8_t m = static_cast<uint8_t>(rng());
    const TColor32 opaque = f | 0xFF000000u;
    EXPECT_EQ(MergeColor32(opaque, b, 255), opaque);
    const TColor32 clear = f & 0x00FFFFFFu;
    EXPECT_EQ(MergeColor32(clear, b, m), b);
    const TColor32 behindClear = b & 0x00FFFFFFu;
    const uint32_t scaled = (f >> 24) * m / 255;
    // An opaque F at M = 0 is the first rule's case: the result is B itself.
    const bool hidden = (f >> 24) == 255 && m == 0;
    if ((f >> 24) != 0 && !hidden) {
      EXPECT_EQ(MergeColor32(f, behindClear, m), (f & 0x00FFFFFFu) | (scaled << 24))
          << std::hex << f << " m " << std::dec << int(m);
    }
  }
}

TEST(MergeColor32, WorkedValues) {
  struct Case {
    const char* what;
    TColor32 f, b;
    uint8_t m;
    TColor32 expected;
  };
  const Case cases[] = {
      {"opaque front, master 0 gives the back", 0xFF123456, 0x80ABCDEF, 0, 0x80ABCDEF},
      {"half red over opaque blue", 0x80FF0000, 0xFF0000FF, 255, 0xFF7F007F},
      // (0 − 254) · 100 / 256 = −99.2 must floor to −100, not truncate to −99.
      {"negative mix floors", 0x64000000, 0xFF0000FF, 255, 0xFF00009A},
      {"opaque red at master 128 over green", 0xFFFF0000, 0xFF00FF00, 128, 0xFF7F7F00},
      {"two translucent whites", 0x80FFFFFF, 0x80FFFFFF, 255, 0xC0FEFEFE},
      // Master alpha scales the front to alpha 0; the back still passes through the rule.
      {"front scaled to nothing", 0x64FFFFFF, 0x80402010, 1, 0x80402010},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MergeColor32(c.f, c.b, c.m), c.expected)
        << c.what << ": got " << std::hex << MergeColor32(c.f, c.b, c.m);
}

// The raster layer's per-pixel combine merges by this rule under cmMerge (and only there
// by it); the two must never drift apart.
TEST(MergeColor32, AgreesWithTheRasterLayersMergeRule) {
  std::mt19937 rng(11);
  for (uint32_t fa = 0; fa < 256; fa += 3)
    for (uint32_t ba = 0; ba < 256; ba += 5)
      for (uint32_t m = 0; m < 256; m += 7)
        for (int i = 0; i < 4; ++i) {
          const TColor32 f = (rng() & 0x00FFFFFFu) | (fa << 24);
          const TColor32 b = (rng() & 0x00FFFFFFu) | (ba << 24);
          ASSERT_EQ(CombineColor32(f, b, uint8_t(m), cmMerge), MergeColor32(f, b, uint8_t(m)))
              << std::hex << f << " over " << b << " m " << std::dec << m;
        }
}

TEST(BlendColor32, MixesByForegroundAlphaAndKeepsBackgroundOpaque) {
  struct Case {
    TColor32 f, b;
    uint8_t m;
    TColor32 expected;
  };
  const Case cases[] = {
      {0xFFFF0000, 0xFFFFFFFF, 128, 0xFFFF7F7F}, // master alpha 128 contributes half
      {0x80FF0000, 0xFFFFFFFF, 255, 0xFFFF7F7F}, // so does alpha 128
      {0xFF00FF00, 0xFF000000, 255, 0xFF00FF00}, // opaque copies
      {0x00FFFFFF, 0xFF102030, 255, 0xFF102030}, // transparent keeps
      {0x80FFFFFF, 0x00000000, 255, 0x80808080}, // alpha grows over transparent
      {0x02FFFFFF, 0xFF000000, 100, 0xFF000000}, // 2·100 div 255 = 0: no change
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlendColor32(c.f, c.b, c.m), c.expected)
        << std::hex << c.f << " over " << c.b << " m " << std::dec << int(c.m);
  }
}

TEST(BlendSpan, WeighsEachPixelByItsCoverage) {
  TColor32 dst[4] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
  const uint8_t coverage[4] = {0, 128, 255, 64};
  BlendSpan(0xFFFFFFFF, coverage, dst, 4, cmBlend);
  EXPECT_EQ(dst[0], 0xFF000000u);
  EXPECT_EQ(dst[1], 0xFF808080u);
  EXPECT_EQ(dst[2], 0xFFFFFFFFu);
  EXPECT_EQ(dst[3], 0xFF404040u);
}

TEST(BlendLine, UsesTheCombineModeAndMasterAlpha) {
  const TColor32 src[2] = {0x80FF0000, 0xFF00FF00};
  TColor32 merged[2] = {0x00000000, 0x80000000};
  BlendLine(src, merged, 2, 255, cmMerge);
  EXPECT_EQ(merged[0], 0x80FF0000u); // over transparent: the foreground itself
  EXPECT_EQ(merged[1], 0xFF00FF00u);
  TColor32 blended[2] = {0xFFFFFFFF, 0xFFFFFFFF};
  BlendLine(src, blended, 2, 0, cmBlend);
  EXPECT_EQ(blended[0], 0xFFFFFFFFu); // master alpha 0 draws nothing
}

// Every table of the kernel set: reference, portable, and the optimised one where it has its
// own kernels here.
std::vector<const blend::TBlendKernelTable*> BlendTables() {
  const auto& set = blend::BlendKernels();
  std::vector<const blend::TBlendKernelTable*> tables = {&set.At(klReference), &set.At(klPortable)};
  if (set.HasOptimised()) tables.push_back(&set.At(klOptimised));
  return tables;
}

// The span kernels against MergeColor32 pixel by pixel: every foreground alpha at the
// coverages where the rule branches (0, 255) and between, over every background alpha,
// with channels at the extremes and at random.
TEST(MergeSolidSpan, EveryTableMatchesTheRuleForEveryAlpha) {
  std::mt19937 rng(7);
  const auto next = [&rng] { return static_cast<TColor32>(rng()); };
  const uint8_t coverages[] = {0, 1, 2, 64, 127, 128, 200, 254, 255};
  const std::vector<const blend::TBlendKernelTable*> tables = BlendTables();
  std::vector<TColor32> background(3 * 256), expected, actual;
  for (uint32_t fAlpha = 0; fAlpha < 256; ++fAlpha) {
    const TColor32 channels[] = {0x000000, 0xFFFFFF, 0xFF00FF, next() & 0xFFFFFFu};
    const TColor32 f = (fAlpha << 24) | channels[fAlpha % 4];
    for (size_t i = 0; i < background.size(); ++i) {
      const TColor32 c = i % 3 == 0 ? 0 : (i % 3 == 1 ? 0xFFFFFF : next() & 0xFFFFFFu);
      background[i] = (static_cast<TColor32>(i / 3) << 24) | c;
    }
    for (const uint8_t m : coverages) {
      expected = background;
      for (TColor32& p : expected) p = MergeColor32(f, p, m);
      for (const blend::TBlendKernelTable* table : tables) {
        actual = background;
        table->MergeSolidSpan(f, m, actual.data(), actual.size());
        ASSERT_EQ(actual, expected) << std::hex << "f " << f << std::dec << " m " << int(m);
      }
    }
  }
}

// Runs of 1 … 64 pixels through BlendSolidSpan at every kernel level, over backgrounds
// that repeat (the kernels reuse a result for an equal neighbour) and change; the pixels
// after the run stay as they were.
TEST(MergeSolidSpan, RunsOfEveryLengthAtEveryLevelLeaveTheGuardPixels) {
  std::mt19937 rng(11);
  const auto next = [&rng] { return static_cast<TColor32>(rng()); };
  constexpr size_t kGuard = 4;
  constexpr TColor32 kGuardColor = 0x12345678;
  for (const TKernelLevel level : kKernelLevels) {
    const TKernelLevelScope scope(level);
    for (size_t length = 1; length <= 64; ++length) {
      for (int trial = 0; trial < 20; ++trial) {
        const TColor32 palette[] = {0xFFFFFFFF, 0x00000000, 0x80FF8040, next(), next()};
        std::vector<TColor32> dst(length + kGuard, kGuardColor);
        for (size_t i = 0; i < length; ++i) dst[i] = palette[(next() % 7) / 2 % 5];
        const TColor32 f = trial % 3 == 0 ? (next() | 0xFF000000u) : next();
        const auto m =
            static_cast<uint8_t>(trial % 4 == 0 ? 255 : 1 + next() % 255); // 0 draws nothing
        std::vector<TColor32> expected = dst;
        for (size_t i = 0; i < length; ++i) expected[i] = MergeColor32(f, expected[i], m);
        BlendSolidSpan(f, m, dst.data(), length, cmMerge);
        ASSERT_EQ(dst, expected) << KernelLevelName(level) << " length " << length << std::hex
                                 << " f " << f << std::dec << " m " << int(m);
      }
    }
  }
}

// Fills of every length from every start within a cache line (the fast ones store from an
// aligned address on, the streaming ones whole lines) touch exactly their pixels.
TEST(FillSpan, EveryTableFillsExactlyTheRunFromAnyStart) {
  const std::vector<const blend::TBlendKernelTable*> tables = BlendTables();
  constexpr TColor32 kOld = 0x12345678, kNew = 0xFFA0B0C0;
  alignas(64) TColor32 buffer[16 + 300 + 16];
  for (const blend::TBlendKernelTable* table : tables) {
    for (const blend::TFillSpan fill : {table->FillSpan, table->StreamFillSpan}) {
      for (size_t start = 16; start < 32; ++start) {
        for (size_t length = 0; length <= 300; length += length < 64 ? 1 : 17) {
          std::fill(std::begin(buffer), std::end(buffer), kOld);
          fill(kNew, buffer + start, length);
          for (size_t i = 0; i < std::size(buffer); ++i) {
            const bool inside = i >= start && i < start + length;
            ASSERT_EQ(buffer[i], inside ? kNew : kOld)
                << "start " << start << " length " << length << " pixel " << i;
          }
        }
      }
    }
  }
}

} // namespace
} // namespace dtp
