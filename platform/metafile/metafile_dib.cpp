// Device-independent bitmaps inside metafile records: uncompressed 1, 4, 8, 16, 24 and
// 32 bits per pixel, run-length encoded 4 and 8 bits, and JPEG or PNG pictures through the
// decoder set from above, with the small (OS/2) or the usual header. Every size is
// computed in 64 bits and checked against the bytes present and the picture limits before
// the bitmap is allocated.

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/core/limits.h"
#include "platform/metafile/metafile_player.h"
#include "platform/metafile/metafile_records.h"

namespace dtp::metafile {

namespace {

struct TDibInfo {
  int64_t Width = 0, Height = 0;
  bool TopDown = false;
  uint32_t BitCount = 0;
  uint32_t Compression = BI_RGB;
  uint32_t Masks[3] = {0x7C00, 0x03E0, 0x001F};
  uint32_t SizeImage = 0; // the bits' size as the header gives it (0: not given)
  std::vector<TColor32> Colors;
  size_t HeaderBytes = 0; // header, masks and colour table
  bool Image() const { return Compression == BI_JPEG || Compression == BI_PNG; }
};

std::mutex g_DecoderLock;
TDibImageDecoder g_Decoder;

TDibImageDecoder Decoder() {
  const std::lock_guard lock(g_DecoderLock);
  return g_Decoder;
}

// The header and colour table; false when the DIB is not one we read.
bool ReadInfo(std::span<const uint8_t> info, TDibInfo& d) {
  TByteReader r = RecordReader(info);
  const uint32_t size = r.UInt32();
  bool core = false;
  if (size == 12) {
    core = true;
    d.Width = r.UInt16(), d.Height = r.Int16();
    r.UInt16();
    d.BitCount = r.UInt16();
  } else if (size >= 40) {
    d.Width = r.Int32(), d.Height = r.Int32();
    r.UInt16();
    d.BitCount = r.UInt16();
    d.Compression = r.UInt32();
    d.SizeImage = r.UInt32();
    r.Skip(8);
    const uint32_t used = r.UInt32();
    r.Skip(size - 36);
    if (d.Compression == BI_BITFIELDS && size == 40) {
      for (uint32_t& m : d.Masks) m = r.UInt32();
    } else if (d.Compression == BI_BITFIELDS) {
      TByteReader m = RecordReader(info.subspan(40));
      for (uint32_t& v : d.Masks) v = m.UInt32();
    }
    if (d.BitCount <= 8 && used > 0 && !d.Image()) d.Colors.resize(std::min<uint32_t>(used, 256));
  } else {
    return false;
  }
  const bool rle = (d.Compression == BI_RLE8 && d.BitCount == 8) ||
                   (d.Compression == BI_RLE4 && d.BitCount == 4);
  if (d.Compression != BI_RGB && d.Compression != BI_BITFIELDS && !rle && !d.Image()) return false;
  if (!d.Image() && d.BitCount != 1 && d.BitCount != 4 && d.BitCount != 8 && d.BitCount != 16 &&
      d.BitCount != 24 && d.BitCount != 32)
    return false;
  if (d.Height < 0) d.TopDown = true, d.Height = -d.Height;
  if (d.Width <= 0 || d.Height <= 0 || d.Width > limits::kMaxPictureSide ||
      d.Height > limits::kMaxPictureSide || d.Width * d.Height > limits::kMaxPicturePixels)
    return false;
  if (d.BitCount <= 8 && !d.Image()) {
    if (d.Colors.empty()) d.Colors.resize(size_t(1) << d.BitCount);
    for (TColor32& c : d.Colors) {
      const uint8_t b = r.UInt8(), g = r.UInt8(), rr = r.UInt8();
      if (!core) r.UInt8();
      c = 0xFF000000u | uint32_t(rr) << 16 | uint32_t(g) << 8 | b;
    }
  }
  d.HeaderBytes = r.Position();
  return true;
}

// A value under a mask scaled to 0..255.
uint8_t Channel(uint32_t v, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const uint32_t max = mask >> shift;
  // 64 bits: a mask of more than 24 bits times 255 does not fit in 32.
  return static_cast<uint8_t>(uint64_t((v & mask) >> shift) * 255 / max);
}

// Run-length encoded rows, bottom row first: runs of one index (or, for 4 bits, of two
// alternating), literal runs, line ends, jumps and the end. Pixels the runs skip keep the
// first colour of the table; the codes stop at the end of the bytes or of the picture.
std::shared_ptr<TBitmap32> DecodeRle(const TDibInfo& d, std::span<const uint8_t> bits) {
  if (d.TopDown || d.Width * d.Height * 4 > limits::kMaxPictureBytes) return nullptr;
  auto bmp = std::make_shared<TBitmap32>(static_cast<int>(d.Width), static_cast<int>(d.Height));
  const TColor32 first = d.Colors.empty() ? 0xFF000000u : d.Colors[0];
  for (int64_t i = 0; i < d.Width * d.Height; ++i) bmp->Bits()[i] = first;
  const bool four = d.Compression == BI_RLE4;
  int64_t x = 0, y = 0; // y counts rows from the bottom
  const auto put = [&](uint32_t index) {
    if (x < d.Width && y < d.Height)
      bmp->ScanLine(static_cast<int>(d.Height - 1 - y))[x] =
          index < d.Colors.size() ? d.Colors[index] : 0xFF000000u;
    ++x;
  };
  size_t at = 0;
  const auto next = [&]() -> int { return at < bits.size() ? bits[at++] : -1; };
  while (y < d.Height) {
    const int count = next(), value = next();
    if (count < 0 || value < 0) break;
    if (count > 0) {
      for (int i = 0; i < count && x < d.Width; ++i)
        put(four ? (i % 2 ? value & 0xF : value >> 4) : uint32_t(value));
      continue;
    }
    if (value == 0) { // end of line
      x = 0, ++y;
    } else if (value == 1) { // end of picture
      break;
    } else if (value == 2) { // jump right and up
      const int dx = next(), dy = next();
      if (dx < 0 || dy < 0) break;
      x += dx, y += dy;
    } else { // literal run, padded to a whole word
      const size_t bytes = four ? (size_t(value) + 1) / 2 : size_t(value);
      if (at + bytes > bits.size()) break;
      for (int i = 0; i < value; ++i)
        put(four ? (i % 2 ? bits[at + i / 2] & 0xF : bits[at + i / 2] >> 4) : bits[at + i]);
      at += bytes + bytes % 2;
    }
  }
  return bmp;
}

// A JPEG or PNG picture: the header's size is the one the decoder must deliver.
std::shared_ptr<TBitmap32> DecodeImage(const TDibInfo& d, std::span<const uint8_t> bits) {
  const TDibImageDecoder decoder = Decoder();
  if (!decoder || bits.empty()) return nullptr;
  if (d.SizeImage > 0 && d.SizeImage < bits.size()) bits = bits.first(d.SizeImage);
  std::shared_ptr<TBitmap32> picture;
  try {
    picture = decoder(bits, d.Compression == BI_JPEG ? dkJpeg : dkPng, static_cast<int>(d.Width),
                      static_cast<int>(d.Height));
  } catch (const std::exception&) {
    return nullptr; // a decoder that raises instead of giving null
  }
  if (!picture || picture->Width() != d.Width || picture->Height() != d.Height) return nullptr;
  return picture;
}

} // namespace

int64_t DibImagePixels(std::span<const uint8_t> info) {
  TDibInfo d;
  try {
    if (!ReadInfo(info, d) || !d.Image()) return 0;
  } catch (const ESkipRecord&) {
    return 0;
  }
  return d.Width * d.Height;
}

std::shared_ptr<TBitmap32> DecodeDib(std::span<const uint8_t> info, std::span<const uint8_t> bits) {
  TDibInfo d;
  try {
    if (!ReadInfo(info, d)) return nullptr;
  } catch (const ESkipRecord&) {
    return nullptr;
  }
  if (d.Compression == BI_RLE8 || d.Compression == BI_RLE4) return DecodeRle(d, bits);
  if (d.Image()) return DecodeImage(d, bits);
  const int64_t stride = (d.Width * d.BitCount + 31) / 32 * 4;
  if (stride * d.Height > static_cast<int64_t>(bits.size()) ||
      d.Width * d.Height * 4 > limits::kMaxPictureBytes)
    return nullptr;
  auto bmp = std::make_shared<TBitmap32>(static_cast<int>(d.Width), static_cast<int>(d.Height));
  const auto palette = [&](uint32_t i) { return i < d.Colors.size() ? d.Colors[i] : 0xFF000000u; };
  for (int64_t y = 0; y < d.Height; ++y) {
    const uint8_t* row = bits.data() + (d.TopDown ? y : d.Height - 1 - y) * stride;
    TColor32* out = bmp->ScanLine(static_cast<int>(y));
    for (int64_t x = 0; x < d.Width; ++x) {
      TColor32 c = 0;
      switch (d.BitCount) {
      case 1:
        c = palette((row[x / 8] >> (7 - x % 8)) & 1);
        break;
      case 4:
        c = palette((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
        break;
      case 8:
        c = palette(row[x]);
        break;
      case 16: {
        const uint32_t v = row[2 * x] | uint32_t(row[2 * x + 1]) << 8;
        c = 0xFF000000u | uint32_t(Channel(v, d.Masks[0])) << 16 |
            uint32_t(Channel(v, d.Masks[1])) << 8 | Channel(v, d.Masks[2]);
        break;
      }
      case 24:
        c = 0xFF000000u | uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 |
            row[3 * x];
        break;
      default: {
        const uint32_t v = row[4 * x] | uint32_t(row[4 * x + 1]) << 8 |
                           uint32_t(row[4 * x + 2]) << 16 | uint32_t(row[4 * x + 3]) << 24;
        if (d.Compression == BI_BITFIELDS)
          c = 0xFF000000u | uint32_t(Channel(v, d.Masks[0])) << 16 |
              uint32_t(Channel(v, d.Masks[1])) << 8 | Channel(v, d.Masks[2]);
        else
          c = 0xFF000000u | (v & 0x00FFFFFFu);
      }
      }
      out[x] = c;
    }
  }
  return bmp;
}

std::shared_ptr<TBitmap32> DecodePackedDib(std::span<const uint8_t> dib) {
  TDibInfo d;
  try {
    if (!ReadInfo(dib, d)) return nullptr;
  } catch (const ESkipRecord&) {
    return nullptr;
  }
  return DecodeDib(dib, dib.subspan(d.HeaderBytes));
}

std::shared_ptr<TBitmap32> TPlayer::Picture(std::span<const uint8_t> info,
                                            std::span<const uint8_t> bits) {
  Spend(DibImagePixels(info)); // a small compressed picture may unpack to a large one
  return DecodeDib(info, bits);
}

std::shared_ptr<TBitmap32> TPlayer::PackedPicture(std::span<const uint8_t> dib) {
  Spend(DibImagePixels(dib));
  return DecodePackedDib(dib);
}

bool DibBottomUp(std::span<const uint8_t> info) {
  if (info.size() < 12) return true;
  TByteReader r = RecordReader(info);
  const uint32_t size = r.UInt32();
  if (size < 40) return true;
  r.Int32();
  return r.Int32() >= 0;
}

std::shared_ptr<TBitmap32> SourcePart(std::shared_ptr<TBitmap32> picture, int64_t x, int64_t y,
                                      int64_t w, int64_t h, bool fromBottom) {
  if (!picture || w <= 0 || h <= 0) return picture;
  const int64_t pw = picture->Width(), ph = picture->Height();
  if (fromBottom) y = ph - y - h;
  const int64_t l = std::clamp<int64_t>(x, 0, pw), t = std::clamp<int64_t>(y, 0, ph);
  const int64_t r = std::clamp<int64_t>(x + w, l, pw), b = std::clamp<int64_t>(y + h, t, ph);
  if (l == 0 && t == 0 && r == pw && b == ph) return picture;
  if (l == r || t == b) return nullptr;
  auto part = std::make_shared<TBitmap32>(static_cast<int>(r - l), static_cast<int>(b - t));
  for (int64_t j = t; j < b; ++j)
    std::copy_n(picture->ScanLine(static_cast<int>(j)) + l, r - l,
                part->ScanLine(static_cast<int>(j - t)));
  return part;
}

} // namespace dtp::metafile

namespace dtp {

void SetDibImageDecoder(TDibImageDecoder decoder) {
  const std::lock_guard lock(metafile::g_DecoderLock);
  metafile::g_Decoder = std::move(decoder);
}

} // namespace dtp
