// Laying the gradient over the bitmap. Per render only the direction list G and the column
// and row start tables are made; per pixel it is table lookups and selects.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/kinds/effects/fill_kernels.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "platform/core/numeric.h"

namespace dtp {

namespace {

// Spreads Total over Count integer steps as evenly as the remainder allows; the start of
// step i is floor(i · Total / Count).
std::vector<int32_t> SplitStarts(int total, int count) {
  std::vector<int32_t> start(static_cast<size_t>(count));
  const int b = total / count, rest = total - count * b;
  int acc = 0, run = 0;
  for (int i = 0; i < count; ++i) {
    start[static_cast<size_t>(i)] = run;
    int step = b;
    acc += rest;
    if (acc >= count) {
      step = b + 1;
      acc -= count;
    }
    run += step;
  }
  return start;
}

// n entries spread over the palette: G[k] = P[nint(k · 255/(n − 1))]; a single entry is
// P[0].
std::vector<TColor32> SpreadPalette(const TdtpGradientEffect::TPalette& p, int n) {
  std::vector<TColor32> g(static_cast<size_t>(n), p[0]);
  if (n < 2) return g;
  const double factor = 255.0 / (n - 1);
  for (int k = 0; k < n; ++k)
    g[static_cast<size_t>(k)] =
        p[static_cast<size_t>(std::clamp<int64_t>(Round(k * factor), 0, 255))];
  return g;
}

} // namespace

void TdtpGradientEffect::Apply(TBitmap32& bitmap, const TDeviceContext& /*context*/) {
  const TReplaceTarget target = ReplaceTarget(bitmap);
  if (!target.Valid()) return;
  if (!m_PaletteValid) BuildPalette();
  const fill::TFillKernelTable& kernels = ActiveFillKernels();
  const int W = bitmap.Width(), H = bitmap.Height(), M = std::max(W, H);
  const int w = target.Width, h = target.Height;
  std::vector<TColor32> row(static_cast<size_t>(w));

  switch (m_Direction) {
  case gdHorizontal: {
    const std::vector<TColor32> g = SpreadPalette(m_Palette, W);
    for (int y = 0; y < h; ++y) WriteFill(target, y, 0, g.data(), w);
    break;
  }
  case gdVertical: {
    const std::vector<TColor32> g = SpreadPalette(m_Palette, H);
    for (int y = 0; y < h; ++y) {
      std::fill(row.begin(), row.end(), g[static_cast<size_t>(y)]);
      WriteFill(target, y, 0, row.data(), w);
    }
    break;
  }
  case gdDiagonalUp:
  case gdDiagonalDown: {
    const bool down = m_Direction == gdDiagonalDown;
    std::vector<TColor32> g = SpreadPalette(m_Palette, 2 * M);
    const std::vector<int32_t> cs = SplitStarts(M, W), rs = SplitStarts(M, H);
    if (W == M) {
      // Columns map one to one: each row is a run of G, read backwards for DiagonalDown
      // (G[W − 1 − x + r] is entry M − r + x of the reversed list).
      if (down) std::reverse(g.begin(), g.end());
      for (int y = 0; y < h; ++y) {
        const int r = rs[static_cast<size_t>(y)];
        WriteFill(target, y, 0, g.data() + (down ? M - r : r), w);
      }
      break;
    }
    std::vector<int32_t> key(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x)
      key[static_cast<size_t>(x)] = cs[static_cast<size_t>(down ? W - 1 - x : x)];
    for (int y = 0; y < h; ++y) {
      kernels.GatherSpan(g.data() + rs[static_cast<size_t>(y)], key.data(), w, row.data());
      WriteFill(target, y, 0, row.data(), w);
    }
    break;
  }
  case gdFromLeftTop:
  case gdFromRightTop:
  case gdFromLeftBottom:
  case gdFromRightBottom:
  case gdFromCenter: {
    // S = G[max(column key, row key)]: the column's own colour where its key is the larger,
    // else the row's colour.
    const bool centre = m_Direction == gdFromCenter;
    const bool right = m_Direction == gdFromRightTop || m_Direction == gdFromRightBottom;
    const bool bottom = m_Direction == gdFromLeftBottom || m_Direction == gdFromRightBottom;
    const std::vector<TColor32> g = SpreadPalette(m_Palette, centre ? M / 2 + 1 : M);
    const std::vector<int32_t> cs = SplitStarts(M, W), rs = SplitStarts(M, H);
    std::vector<int32_t> key(static_cast<size_t>(w));
    std::vector<TColor32> above(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
      const int column = centre ? std::abs(x - W / 2) : (right ? W - 1 - x : x);
      key[static_cast<size_t>(x)] = cs[static_cast<size_t>(column)];
      above[static_cast<size_t>(x)] = g[static_cast<size_t>(key[static_cast<size_t>(x)])];
    }
    for (int y = 0; y < h; ++y) {
      const int line = centre ? std::abs(y - H / 2) : (bottom ? H - 1 - y : y);
      const int32_t r = rs[static_cast<size_t>(line)];
      kernels.SelectSpan(key.data(), above.data(), r, g[static_cast<size_t>(r)], w, row.data());
      WriteFill(target, y, 0, row.data(), w);
    }
    break;
  }
  default:
    std::fill(row.begin(), row.end(), m_Color1);
    for (int y = 0; y < h; ++y) WriteFill(target, y, 0, row.data(), w);
    break;
  }
}

} // namespace dtp
