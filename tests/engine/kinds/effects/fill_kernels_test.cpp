// The fill kernels: the portable and optimised tables give the reference's pixels on random
// spans of every length up to 64, with the mask apart from and equal to the destination,
// and never write past the span.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/kinds/effects/fill_kernels.h"

namespace dtp {
namespace {

using fill::TFillKernelTable;

const TFillKernelTable& ReferenceFillKernels() {
  return fill::FillKernels().At(klReference);
}

// The tables that must give the reference's pixels, with their names: the portable one, and
// the optimised one where it has kernels of its own here.
std::vector<std::pair<const char*, const TFillKernelTable*>> FastTables() {
  const auto& set = fill::FillKernels();
  std::vector<std::pair<const char*, const TFillKernelTable*>> tables{
      {"portable", &set.At(klPortable)}};
  if (set.HasOptimised()) tables.emplace_back("optimised", &set.At(klOptimised));
  return tables;
}

constexpr TColor32 kGuard = 0x5A5A5A5Au;
constexpr int kGuards = 8;

// Colours biased towards the values the rules treat apart: channels and alpha of 0 and
// 255 next to partial ones.
TColor32 AwkwardColor(std::mt19937& rng) {
  TColor32 c = 0;
  for (int k = 0; k < 4; ++k) {
    const uint32_t pick = rng() % 4;
    const uint32_t v = pick == 0 ? 0 : (pick == 1 ? 255 : rng() & 0xFF);
    c |= v << (8 * k);
  }
  return c;
}

std::vector<TColor32> Span(std::mt19937& rng, int n) {
  std::vector<TColor32> v(static_cast<size_t>(n));
  for (TColor32& c : v) c = AwkwardColor(rng);
  return v;
}

TEST(FillKernels, Div255IsTheIntegerQuotientOverTheWholeRange) {
  for (uint32_t x = 0; x <= 255 * 255; ++x) ASSERT_EQ(fill::Div255(x), x / 255) << x;
}

// Masks as shapes give them: random, opaque (the inside of a shape), opaque white (a
// shape painted in the colour a channel weighs by), and each of the last two but for one
// pixel (an edge running through a block).
enum TMaskKind { mkRandom, mkOpaque, mkOpaqueButOne, mkWhite, mkWhiteButOne };

void Shape(std::vector<TColor32>& mask, TMaskKind kind, std::mt19937& rng) {
  if (kind == mkRandom) return;
  for (TColor32& c : mask) c = kind >= mkWhite ? 0xFFFFFFFFu : c | 0xFF000000u;
  if (kind == mkOpaqueButOne || kind == mkWhiteButOne)
    mask[rng() % mask.size()] = AwkwardColor(rng);
}

TEST(FillKernels, ReplaceSpanMatchesTheReferenceForEveryModeAndLength) {
  std::mt19937 rng(7);
  for (const auto& [name, table] : FastTables())
    for (const int replace : {0, 1, 2, 3, 4, 5, 255}) {
      for (int n = 1; n <= 64; ++n) {
        for (const bool inPlace : {false, true})
          for (const TMaskKind kind :
               {mkRandom, mkOpaque, mkOpaqueButOne, mkWhite, mkWhiteButOne}) {
            const std::vector<TColor32> fillColors = Span(rng, n);
            std::vector<TColor32> mask = Span(rng, n);
            Shape(mask, kind, rng);
            std::vector<TColor32> ref = inPlace ? mask : Span(rng, n);
            ref.resize(size_t(n + kGuards), kGuard);
            std::vector<TColor32> fast = ref;
            const auto& r = ReferenceFillKernels();
            const auto& f = *table;
            const auto mode = static_cast<TReplaceMode>(replace);
            r.ReplaceSpan(fillColors.data(), inPlace ? ref.data() : mask.data(), ref.data(), n,
                          mode);
            f.ReplaceSpan(fillColors.data(), inPlace ? fast.data() : mask.data(), fast.data(), n,
                          mode);
            ASSERT_EQ(fast, ref) << name << ", Replace " << replace << ", " << n << " pixels"
                                 << (inPlace ? ", mask is the destination" : "") << ", mask kind "
                                 << kind;
            for (int g = 0; g < kGuards; ++g) ASSERT_EQ(fast[size_t(n + g)], kGuard);
          }
      }
    }
}

TEST(FillKernels, GatherSelectAndAlphaToColorMatchTheReference) {
  std::mt19937 rng(11);
  const std::vector<TColor32> table = Span(rng, 300);
  for (const auto& [name, fast] : FastTables())
    for (int n = 1; n <= 64; ++n) {
      std::vector<int32_t> index(static_cast<size_t>(n)), key(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        index[size_t(i)] = static_cast<int32_t>(rng() % table.size());
        key[size_t(i)] = static_cast<int32_t>(rng() % 40);
      }
      const std::vector<TColor32> above = Span(rng, n);
      const int32_t level = static_cast<int32_t>(rng() % 40);
      const TColor32 other = AwkwardColor(rng), c1 = AwkwardColor(rng), c2 = AwkwardColor(rng);
      const auto& r = ReferenceFillKernels();
      const auto& f = *fast;

      std::vector<TColor32> a(size_t(n + kGuards), kGuard), b = a;
      r.GatherSpan(table.data(), index.data(), n, a.data());
      f.GatherSpan(table.data(), index.data(), n, b.data());
      ASSERT_EQ(a, b) << name << " gather, " << n;

      std::fill(a.begin(), a.end(), kGuard);
      std::fill(b.begin(), b.end(), kGuard);
      r.SelectSpan(key.data(), above.data(), level, other, n, a.data());
      f.SelectSpan(key.data(), above.data(), level, other, n, b.data());
      ASSERT_EQ(a, b) << name << " select, " << n;

      a = Span(rng, n);
      a.resize(size_t(n + kGuards), kGuard);
      b = a;
      r.AlphaToColorSpan(a.data(), n, c1, c2);
      f.AlphaToColorSpan(b.data(), n, c1, c2);
      ASSERT_EQ(a, b) << name << " alpha to colour, " << n;
    }
}

} // namespace
} // namespace dtp
