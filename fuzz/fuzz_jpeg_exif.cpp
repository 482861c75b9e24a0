// Arbitrary bytes through the EXIF orientation search of the JPEG reader: it never reads
// outside the bytes and always answers 1 … 8; turning a picture by the answer keeps its
// pixels, with width and height exchanged for 5 … 8.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/codecs/jpeg_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int o = dtp::JpegOrientation(std::span<const uint8_t>(data, size));
  if (o < 1 || o > 8) std::abort();
  dtp::TBitmap32 picture(3, 2);
  for (int i = 0; i < 6; ++i) picture.Bits()[i] = dtp::TColor32(i);
  const dtp::TBitmap32 upright = dtp::OrientPicture(picture, o);
  const bool swapped = dtp::OrientationSwapsSides(o);
  if (upright.Width() != (swapped ? 2 : 3) || upright.Height() != (swapped ? 3 : 2)) std::abort();
  uint32_t sum = 0;
  for (int i = 0; i < 6; ++i) sum += upright.Bits()[i];
  if (sum != 15) std::abort();
  return 0;
}
