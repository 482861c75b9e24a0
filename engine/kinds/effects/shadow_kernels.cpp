// The shadow's reference steps, literally as the arithmetic reads, and the kernel switch.
#include "engine/kinds/effects/shadow_kernels.h"

#include "platform/core/cpu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/raster/blend.h"

namespace dtp::shadow {

uint32_t ShadowValue(uint8_t alpha, double intensity) {
  const double v = std::nearbyint(alpha * 256.0 * intensity);
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(v);
}

void BoxPass(const uint32_t* src, uint32_t* dst, int64_t count, int32_t n, int32_t h) {
  if (count < n) return;
  const int64_t behind = n - 1 - h;
  uint64_t sum = 0;
  for (int64_t i = 0; i < h && i < count; ++i) sum += src[i];
  for (int64_t k = 0; k < count; ++k) {
    if (k + h < count) sum += src[k + h];
    dst[k] = static_cast<uint32_t>(sum / static_cast<uint64_t>(n));
    if (k - behind >= 0) sum -= src[k - behind];
  }
}

void Transpose(const uint32_t* src, uint32_t* dst, int32_t w, int32_t h) {
  for (int64_t i = 0; i < h; ++i)
    for (int64_t j = 0; j < w; ++j) dst[i + j * h] = src[i * w + j];
}

void ShiftValues(uint32_t* values, int64_t count, int64_t s) {
  const int64_t size = s < 0 ? -s : s;
  if (s == 0 || size > count) return;
  const size_t kept = static_cast<size_t>(count - size);
  if (s > 0) {
    std::memmove(values + size, values, kept * sizeof(uint32_t));
    std::fill(values, values + size, 0u);
  } else {
    std::memmove(values, values + size, kept * sizeof(uint32_t));
    std::fill(values + kept, values + count, 0u);
  }
}

namespace {

void BlurReference(uint32_t* v, int32_t w, int32_t h, int64_t n, uint32_t /*maxValue*/) {
  if (n < 2) return;
  if (n == 2) n = 3;
  const int64_t count = int64_t(w) * h;
  if (count < n) return; // no pass runs, and the two transposes cancel
  const int32_t b = static_cast<int32_t>(n / 2);
  const int32_t c = n % 2 ? b : std::max(1, b - 1);
  const int32_t window = static_cast<int32_t>(n);
  std::vector<uint32_t> t(static_cast<size_t>(count), 0u);
  for (int i = 0; i < 2; ++i) {
    BoxPass(v, t.data(), count, window, b);
    BoxPass(t.data(), v, count, window, c);
  }
  Transpose(v, t.data(), w, h);
  for (int i = 0; i < 2; ++i) {
    BoxPass(t.data(), v, count, window, c);
    BoxPass(v, t.data(), count, window, b);
  }
  Transpose(t.data(), v, h, w);
}

void ShadowReference(uint32_t* pixels, int32_t w, int32_t h, const TShadowParams& p) {
  const int64_t count = int64_t(w) * h;
  if (count <= 0) return;
  std::vector<uint32_t> v(pixels, pixels + count);
  for (uint32_t& x : v) x = ShadowValue(static_cast<uint8_t>(x >> 24), p.Intensity);
  ShiftValues(v.data(), count, p.Shift);
  BlurReference(v.data(), w, h, p.Window, 0);
  const TColor32 rgb = p.Color & 0x00FFFFFFu;
  for (uint32_t& x : v)
    if (x > 255) x = ((std::min(x, 65280u) / 256) << 24) | rgb;
  for (int64_t k = 0; k < count; ++k) pixels[k] = MergeColor32(pixels[k], v[size_t(k)], 255);
}

} // namespace

const TShadowKernels& ReferenceShadowKernels() {
  static const TShadowKernels table{BlurReference, ShadowReference};
  return table;
}

const TShadowKernels& ActiveShadowKernels() {
  switch (KernelLevel()) {
  case klReference:
    return ReferenceShadowKernels();
  case klPortable:
    return PortableShadowKernels();
  default:
    return FastShadowKernels();
  }
}

} // namespace dtp::shadow
