// The blend kernels written for the vectoriser, compiled once per instruction set: the
// kernel files include this inside an anonymous namespace of dtp::blend, after
// blend_kernels.h. Nothing here may use inline functions or templates from headers: a
// copy built for one instruction set must never stand in for another's.

// Stores from an aligned address on, so that no vector store straddles two cache lines.
void FillSpanLoop(TColor32 color, TColor32* dst, size_t count) {
  size_t head = (64 - (reinterpret_cast<uintptr_t>(dst) & 63)) / sizeof(TColor32) % 16;
  if (head > count) head = count;
  for (size_t i = 0; i < head; ++i) dst[i] = color;
  TColor32* body = dst + head;
  const size_t rest = count - head;
  for (size_t i = 0; i < rest; ++i) body[i] = color;
}

// MergeColor32(f, b, m) with f and m fixed, step by step as the rule has it.
struct TMergeOver {
  int32_t Fa = 0;      // the foreground's alpha scaled by the coverage
  TColor32 FPrime = 0; // the foreground with that alpha
  int32_t Fc[3] = {0, 0, 0};
  const int32_t* Weights = MergeWeights();

  TMergeOver(TColor32 f, uint8_t m) {
    Fa = static_cast<int32_t>((f >> 24) * m / 255);
    FPrime = (f & 0x00FFFFFFu) | (static_cast<uint32_t>(Fa) << 24);
    for (int k = 0; k < 3; ++k) Fc[k] = static_cast<int32_t>((f >> (8 * k)) & 0xFF);
  }

  TColor32 operator()(TColor32 b) const {
    const int32_t ba = static_cast<int32_t>(b >> 24);
    if (Fa == 255 || ba == 0) return FPrime;
    const int32_t ra = Fa + ba - (Fa * ba / 255);
    const int32_t w = Weights[ra];
    TColor32 result = static_cast<TColor32>(ra) << 24;
    for (int k = 0; k < 3; ++k) {
      const int32_t bc = static_cast<int32_t>((b >> (8 * k)) & 0xFF);
      const int32_t bb = (bc * ba) >> 8;
      const int32_t mixed = bb + (((Fc[k] - bb) * Fa) >> 8);
      result |= (static_cast<uint32_t>((mixed * w) >> 8) & 0xFFu) << (8 * k);
    }
    return result;
  }
};

void MergeSolidSpanLoop(TColor32 color, uint8_t coverage, TColor32* dst, size_t count) {
  if (count == 0) return;
  // The cases MergeColor32 settles before looking at the background.
  const uint32_t fAlpha = color >> 24;
  if (fAlpha == 0 || (fAlpha == 255 && coverage == 0)) return;
  if (fAlpha == 255 && coverage == 255) {
    FillSpanLoop(color, dst, count);
    return;
  }
  const TMergeOver over(color, coverage);
  // Runs of one background colour (a fill below, an empty page) cost one merge.
  TColor32 before = dst[0];
  TColor32 after = over(before);
  dst[0] = after;
  for (size_t i = 1; i < count; ++i) {
    const TColor32 b = dst[i];
    if (b != before) {
      before = b;
      after = over(b);
    }
    dst[i] = after;
  }
}
