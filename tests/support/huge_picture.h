#pragma once
// A picture file of a few dozen bytes whose header declares a huge picture: an RLE8 bitmap
// of side × side pixels with a run of ten red pixels at the bottom left, then the end of the
// picture, so every other pixel keeps palette index 0 (blue).

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/bytes.h"

namespace dtp::test {

inline std::vector<uint8_t> HugeRleBmp(int side) {
  std::vector<uint8_t> b(14 + 40 + 8);
  const uint8_t rle[] = {10, 1, 0, 1};
  StoreLE<uint16_t>(std::span(b).subspan<0, 2>(), 0x4D42);
  StoreLE<uint32_t>(std::span(b).subspan<2, 4>(), uint32_t(b.size() + sizeof rle));
  StoreLE<uint32_t>(std::span(b).subspan<10, 4>(), uint32_t(b.size()));
  StoreLE<uint32_t>(std::span(b).subspan<14, 4>(), 40);
  StoreLE<int32_t>(std::span(b).subspan<18, 4>(), side);
  StoreLE<int32_t>(std::span(b).subspan<22, 4>(), side);
  StoreLE<uint16_t>(std::span(b).subspan<26, 2>(), 1);
  StoreLE<uint16_t>(std::span(b).subspan<28, 2>(), 8);
  StoreLE<uint32_t>(std::span(b).subspan<30, 4>(), 1);          // RLE8
  StoreLE<uint32_t>(std::span(b).subspan<46, 4>(), 2);          // colours used
  StoreLE<uint32_t>(std::span(b).subspan<54, 4>(), 0x000000FF); // blue
  StoreLE<uint32_t>(std::span(b).subspan<58, 4>(), 0x00FF0000); // red
  b.insert(b.end(), std::begin(rle), std::end(rle));
  return b;
}

} // namespace dtp::test
