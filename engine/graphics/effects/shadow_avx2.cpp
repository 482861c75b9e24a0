// The shadow's strip passes compiled for AVX2: the same source as the portable ones, eight
// lanes at a time.
#include "engine/graphics/effects/shadow_strips_impl.h"

namespace dtp::shadow {

void StripBlurAvx2(const TStripJob& job) {
  StripBlurIn(job);
}

void MergeShadowAvx2(TColor32* pixels, const uint32_t* values, int64_t count, TColor32 rgb) {
  MergeShadowIn(pixels, values, count, rgb);
}

} // namespace dtp::shadow
