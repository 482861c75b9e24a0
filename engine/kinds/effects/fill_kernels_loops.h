// The fill kernels written for the vectoriser, compiled once per instruction set: the
// kernel files include this inside an anonymous namespace of dtp::fill, after
// fill_kernels.h. Nothing here may be shared with other files (no inline functions or
// templates from headers): a copy built for one instruction set must never stand in for
// another's.
//
// No branches inside the pixel loops. The replacement rules work in blocks of 16 pixels:
// a block inside a shape (a fully weighted mask) is a copy of the fill, and where a rule
// has a slow case (a partial coverage needs the merge rule) the block is computed into a
// local buffer and, when it holds a slow pixel, redone by the reference rule before
// anything is stored.

constexpr int32_t kBlock = 16;

inline TColor32 WithScaledAlpha(TColor32 s, uint32_t a) {
  const uint32_t x = (s >> 24) * a; // a byte times a byte: x div 255 without a division
  return (s & 0x00FFFFFFu) | (((x + 1 + (x >> 8)) >> 8) << 24);
}

// All ones where the condition holds: selects without branches, which every vectoriser
// turns into mask operations.
inline uint32_t MaskOf(bool condition) {
  return 0u - static_cast<uint32_t>(condition);
}

inline TColor32 Select(uint32_t mask, TColor32 a, TColor32 b) {
  return (a & mask) | (b & ~mask);
}

// TReplaceMode::Alpha: alpha decides; C is 255 wherever the mask has alpha. Inside a shape the mask
// is opaque, and there the rule gives the fill exactly as it is: such blocks are copied.
template <bool InPlace>
void ReplaceAlpha(const TColor32* fill, const TColor32* mask, TColor32* dst, int32_t count) {
  int32_t base = 0;
  for (; base + kBlock <= count; base += kBlock) {
    const TColor32* m = InPlace ? dst + base : mask + base;
    uint32_t all = 0xFFFFFFFFu;
    for (int32_t k = 0; k < kBlock; ++k) all &= m[k];
    if ((all >> 24) == 255) {
      for (int32_t k = 0; k < kBlock; ++k) dst[base + k] = fill[base + k];
      continue;
    }
    for (int32_t k = 0; k < kBlock; ++k) {
      const TColor32 d = dst[base + k];
      const uint32_t a = m[k] >> 24;
      dst[base + k] = Select(MaskOf(a != 0), WithScaledAlpha(fill[base + k], a), d);
    }
  }
  for (; base < count; ++base) {
    const TColor32 d = dst[base];
    const uint32_t a = (InPlace ? d : mask[base]) >> 24;
    dst[base] = Select(MaskOf(a != 0), WithScaledAlpha(fill[base], a), d);
  }
}

// TReplaceMode::Covered: A = C = 255 wherever the mask has alpha, so the fill is copied as
// it is.
template <bool InPlace>
void ReplaceCovered(const TColor32* fill, const TColor32* mask, TColor32* dst, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const TColor32 d = dst[i], s = fill[i];
    const uint32_t a = (InPlace ? d : mask[i]) >> 24;
    dst[i] = Select(MaskOf(a != 0), s, d);
  }
}

// The channel modes (red, green, blue): coverage from one colour channel. Mostly 0 or 255 (a
// shape painted in one colour); partial values at antialiased edges take the reference path.
void ReplaceChannel(const TColor32* fill, const TColor32* mask, TColor32* dst, int32_t count,
                    TReplaceMode replace) {
  // Red 16, green 8, blue 0: the modes' numbers count the channels from the top.
  const uint32_t shift = 16 - 8 * static_cast<uint32_t>(replace);
  int32_t base = 0;
  for (; base + kBlock <= count; base += kBlock) {
    // The inside of a shape painted in the weighting colour: the fill as it is.
    uint32_t all = 0xFFFFFFFFu;
    for (int32_t k = 0; k < kBlock; ++k) all &= mask[base + k];
    if ((all >> 24) == 255 && ((all >> shift) & 0xFF) == 255) {
      for (int32_t k = 0; k < kBlock; ++k) dst[base + k] = fill[base + k];
      continue;
    }
    TColor32 out[kBlock];
    uint32_t partial = 0;
    for (int32_t k = 0; k < kBlock; ++k) {
      const TColor32 m = mask[base + k], d = dst[base + k];
      const uint32_t c = (m >> shift) & 0xFF, a = m >> 24;
      const TColor32 v = WithScaledAlpha(fill[base + k], a);
      out[k] = Select(MaskOf(c != 0) & MaskOf(a != 0), v, d);
      partial |= static_cast<uint32_t>(c - 1 < 254) & static_cast<uint32_t>(a != 0);
    }
    if (partial) {
      for (int32_t k = 0; k < kBlock; ++k)
        out[k] = ReplacePixel(fill[base + k], mask[base + k], dst[base + k], replace);
    }
    for (int32_t k = 0; k < kBlock; ++k) dst[base + k] = out[k];
  }
  for (; base < count; ++base) dst[base] = ReplacePixel(fill[base], mask[base], dst[base], replace);
}

void ReplaceSpanLoop(const TColor32* fill, const TColor32* mask, TColor32* dst, int32_t count,
                     TReplaceMode replace) {
  const bool inPlace = mask == dst;
  switch (replace) {
  case TReplaceMode::RedChannel:
  case TReplaceMode::GreenChannel:
  case TReplaceMode::BlueChannel:
    ReplaceChannel(fill, mask, dst, count, replace);
    break;
  case TReplaceMode::Alpha:
    if (inPlace)
      ReplaceAlpha<true>(fill, nullptr, dst, count);
    else
      ReplaceAlpha<false>(fill, mask, dst, count);
    break;
  case TReplaceMode::Covered:
    if (inPlace)
      ReplaceCovered<true>(fill, nullptr, dst, count);
    else
      ReplaceCovered<false>(fill, mask, dst, count);
    break;
  default:
    break;
  }
}

void GatherSpanLoop(const TColor32* table, const int32_t* index, int32_t count, TColor32* dst) {
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const TColor32 a = table[index[i]], b = table[index[i + 1]];
    const TColor32 c = table[index[i + 2]], d = table[index[i + 3]];
    dst[i] = a;
    dst[i + 1] = b;
    dst[i + 2] = c;
    dst[i + 3] = d;
  }
  for (; i < count; ++i) dst[i] = table[index[i]];
}

void SelectSpanLoop(const int32_t* key, const TColor32* above, int32_t level, TColor32 other,
                    int32_t count, TColor32* dst) {
  for (int32_t i = 0; i < count; ++i) dst[i] = Select(MaskOf(key[i] > level), above[i], other);
}

void AlphaToColorSpanLoop(TColor32* dst, int32_t count, TColor32 c1, TColor32 c2) {
  uint32_t ch1[4], ch2[4];
  for (int k = 0; k < 4; ++k) {
    ch1[k] = (c1 >> (8 * k)) & 0xFF;
    ch2[k] = (c2 >> (8 * k)) & 0xFF;
  }
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t a = dst[i] >> 24, b = 255 - a;
    TColor32 v = 0;
    for (int k = 0; k < 4; ++k)
      v |= (((ch1[k] * a + 128) >> 8) + ((ch2[k] * b + 128) >> 8)) << (8 * k);
    dst[i] = Select(MaskOf(a == 0), c2, Select(MaskOf(a == 255), c1, v));
  }
}
