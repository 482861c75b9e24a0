// Arbitrary bytes through the PNG reader; see raster_fuzz.h. The reader checks every chunk's
// CRC, which a mutation almost always breaks; so the bytes also go through once more with
// each complete chunk's CRC recomputed, and mutations of the chunk contents reach the
// decoder behind the check.
#include <zlib.h>

#include <vector>

#include "fuzz/raster_fuzz.h"

namespace {

uint32_t BigEndian(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Whether any CRC changed.
bool FixChunkCrcs(std::vector<uint8_t>& png) {
  bool changed = false;
  size_t at = 8; // the signature
  while (at + 12 <= png.size()) {
    const uint32_t length = BigEndian(&png[at]);
    if (length > png.size() - at - 12) break;
    const size_t crcAt = at + 8 + length;
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, &png[at + 4], static_cast<uInt>(length + 4)));
    const uint8_t bytes[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8),
                              uint8_t(crc)};
    for (int k = 0; k < 4; ++k) {
      changed |= png[crcAt + k] != bytes[k];
      png[crcAt + k] = bytes[k];
    }
    at = crcAt + 4;
  }
  return changed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRasterReader<dtp::TdtpPngFormat>(data, size);
  std::vector<uint8_t> fixed(data, data + size);
  if (FixChunkCrcs(fixed)) FuzzRasterReader<dtp::TdtpPngFormat>(fixed.data(), fixed.size());
  return 0;
}
