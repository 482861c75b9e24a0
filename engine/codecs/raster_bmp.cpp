// Windows bitmap files: reading of every header generation (core to V5) with 1, 4, 8,
// 16, 24 and 32 bits per pixel, RLE4, RLE8 and bit fields; writing as 32-bit (alpha kept)
// or 24-bit uncompressed bottom-up files with a 40-byte header.
#include <array>
#include <bit>
#include <cstring>

#include "engine/codecs/raster_codec.h"
#include "engine/codecs/raster_formats.h"
#include "platform/core/bytes.h"

namespace dtp {

namespace {

// Values of the information header's compression field; 6 is bit fields that include an alpha
// mask.
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

std::string InvalidMessage(const char* detail) {
  return FormatMessage("Bitmap image is not valid (%s)", {detail});
}

// Raises ERasterError with the detail in the message, so a fault ends the load before the bitmap
// is replaced.
[[noreturn]] void Invalid(const char* detail) {
  throw ERasterError(InvalidMessage(detail));
}

// The fields of a header read whole from the stream.
TByteReader HeaderFields(std::span<const uint8_t> bytes) {
  // Reading past the end of these bytes raises the same "truncated data" error, so header parsing
  // needs no length checks of its own.
  return TByteReader(bytes, InvalidMessage("truncated data"), RaiseAs<ERasterError>);
}

void ReadOrTruncated(TRasterStream& s, void* buffer, size_t count) {
  // A short read is an error rather than a partial header.
  if (s.Read(buffer, count) != count) Invalid("truncated data");
}

// One colour channel described by a bit mask.
struct TChannel {
  uint32_t Mask = 0;
  // Shift is the position of the mask's lowest bit, and Max is the mask moved down to bit 0, the
  // largest value the channel holds; a zero mask leaves both at 0.
  int Shift = 0;
  uint64_t Max = 0;
  explicit TChannel(uint32_t mask = 0) : Mask(mask) {
    if (!mask) return;
    Shift = std::countr_zero(mask);
    const uint32_t bits = mask >> Shift;
    // A run of ones starting at bit 0 has no bit in common with itself plus one: 0x1F & 0x20 is 0,
    // but 0b101 & 0b110 is 0b100, so that mask is rejected.
    if ((bits & (bits + 1)) != 0) Invalid("bit fields are not contiguous");
    Max = bits;
  }
  uint8_t Of(uint32_t v) const {
    if (!Mask) return 0;
    // Scales the channel to 0 … 255 with rounding: a 5-bit value of 16 gives (16 × 255 + 15) / 31
    // = 132. A channel without a mask yields 0, which for alpha means transparent until the opaque
    // fix-up below.
    return uint8_t((uint64_t((v & Mask) >> Shift) * 255 + Max / 2) / Max);
  }
};

// Expands RLE data into one palette index per pixel, rows bottom-up as stored.
void DecodeRle(const std::vector<uint8_t>& data, bool rle4, int64_t w, int64_t h,
               std::vector<uint8_t>& indices, size_t& consumed) {
  // x and y are the cursor in stored rows and i is the read position in the data; pixels the runs
  // skip keep the index the caller filled in.
  int64_t x = 0, y = 0;
  size_t i = 0;
  const size_t n = data.size();
  auto put = [&](uint8_t index) {
    // Every pixel written is range-checked, so no run can write outside the w × h buffer.
    if (x >= w || y >= h) Invalid("run outside the picture");
    indices[size_t(y * w + x)] = index;
    ++x;
  };
  while (true) {
    if (i + 2 > n) Invalid("truncated data");
    const uint8_t count = data[i], value = data[i + 1];
    i += 2;
    // An encoded run repeats `value`; in RLE4 its two nibbles alternate, high one first, so count
    // 3 with 0x12 gives 1, 2, 1.
    if (count > 0) {
      for (int k = 0; k < count; ++k)
        put(rle4 ? uint8_t(k % 2 == 0 ? value >> 4 : value & 15) : value);
      continue;
    }
    if (value == 0) { // end of line
      x = 0;
      ++y;
    } else if (value == 1) { // end of bitmap
      break;
    } else if (value == 2) { // delta
      if (i + 2 > n) Invalid("truncated data");
      x += data[i];
      y += data[i + 1];
      i += 2;
      // The cursor may stand just past the last column or row; only a pixel written there is an
      // error, and put catches it.
      if (x > w || y > h) Invalid("run outside the picture");
    } else { // absolute run of `value` pixels, padded to 16 bits
      // RLE4 packs two pixels per byte: 5 pixels take 3 bytes, and the run is then padded to 4
      // bytes so the next pair starts on a 16-bit boundary.
      const size_t bytes = rle4 ? (size_t(value) + 1) / 2 : value;
      if (i + bytes > n) Invalid("truncated data");
      for (int k = 0; k < value; ++k)
        put(rle4 ? uint8_t(k % 2 == 0 ? data[i + k / 2] >> 4 : data[i + k / 2] & 15) : data[i + k]);
      i += bytes + (bytes & 1);
    }
    // y equal to h is allowed: that is where the cursor stands after the last end of line.
    if (y > h) Invalid("run outside the picture");
  }
  // Only the end-of-bitmap escape leaves the loop; running out of data raises instead. A missing
  // final pad byte can leave i one past n, hence the clamp.
  consumed = std::min(i, n);
}

// The file header and the information header up to the bit masks; the stream is left
// after the information header.
struct THeader {
  // OffBits is the pixel data's offset from the start of the file; Info keeps the raw information
  // header, and the largest accepted size, 124 bytes, fills it.
  uint32_t OffBits = 0, HeaderSize = 0;
  bool Core = false, TopDown = false;
  int64_t Width = 0, Height = 0;
  // Compression stays kRgb for core headers, which have no such field.
  uint32_t Planes = 0, Bpp = 0, Compression = kRgb, ColorsUsed = 0;
  uint8_t Info[124] = {};
};

THeader ReadHeader(TRasterStream& s) {
  THeader r;
  uint8_t fh[14];
  ReadOrTruncated(s, fh, sizeof fh);
  // The file header is read whole before its signature is checked.
  if (fh[0] != 'B' || fh[1] != 'M') Invalid("wrong signature");
  TByteReader file = HeaderFields(fh);
  file.Skip(10); // signature, file size, reserved
  r.OffBits = file.UInt32();

  uint8_t* ih = r.Info;
  ReadOrTruncated(s, ih, 4);
  r.HeaderSize = LoadLE<uint32_t>(std::span(r.Info).first<4>());
  const uint32_t headerSize = r.HeaderSize;
  // Accepted sizes: 12 for the core header, 40, 52 and 56 (the last two with three and four
  // masks), 108 and 124.
  if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 &&
      headerSize != 108 && headerSize != 124)
    Invalid("unknown header size");
  // Reads the rest of the header; its size is already known to fit in Info.
  ReadOrTruncated(s, ih + 4, headerSize - 4);
  TByteReader info = HeaderFields(std::span(ih, headerSize));
  info.Skip(4);

  r.Core = headerSize == 12;
  if (r.Core) {
    // Core headers hold unsigned 16-bit sizes, so they are never top-down.
    r.Width = info.UInt16();
    r.Height = info.UInt16();
    r.Planes = info.UInt16();
    r.Bpp = info.UInt16();
  } else {
    r.Width = info.Int32();
    r.Height = info.Int32();
    r.Planes = info.UInt16();
    r.Bpp = info.UInt16();
    r.Compression = info.UInt32();
    info.Skip(12); // image size, resolution
    r.ColorsUsed = info.UInt32();
  }
  // A negative height marks rows stored top-down: −100 gives Height 100 with TopDown set.
  r.TopDown = r.Height < 0;
  if (r.TopDown) r.Height = -r.Height;
  return r;
}

std::unique_ptr<TdtpRaster> CreateBmp() {
  return std::make_unique<TdtpBmpFormat>();
}

} // namespace

const TRasterClass& TdtpBmpFormat::Class() {
  // One static record holding the format's name, its factory and its probe for the registry.
  static const TRasterClass c{"TdtpBmpFormat", &CreateBmp, &TdtpBmpFormat::CanRead};
  return c;
}

void TdtpBmpFormat::ReadSize(TRasterStream& stream, int64_t& width, int64_t& height) {
  const int64_t start = stream.Position();
  const THeader header = ReadHeader(stream);
  // The stream goes back to where it was, so a later load reads the header again from the same
  // place.
  stream.SetPosition(start);
  width = header.Width;
  height = header.Height;
}

void TdtpBmpFormat::SetBitsPerPixel(int value) {
  // Only the two depths that SaveToStream writes are accepted.
  if (value != 24 && value != 32) throw ERasterError(kMsgUnsupportedBitdepth);
  m_BitsPerPixel = value;
}

// The two trailing sizes are ignored; positions in the file are taken relative to `start`, so the
// bitmap may begin anywhere in the stream.
void TdtpBmpFormat::LoadFromStream(TRasterStream* stream, TBitmap32& bitmap, int32_t pageIndex,
                                   int32_t, int32_t) {
  CheckStreamAndPage(stream, pageIndex);
  TRasterStream& s = *stream;
  const int64_t start = s.Position();

  const THeader header = ReadHeader(s);
  const uint32_t offBits = header.OffBits, headerSize = header.HeaderSize;
  const bool core = header.Core, topDown = header.TopDown;
  const int64_t w = header.Width, h = header.Height;
  const uint32_t planes = header.Planes, bpp = header.Bpp, compression = header.Compression,
                 colorsUsed = header.ColorsUsed;
  // Bit masks of a V2 header and later follow the 40 bytes every such header starts with.
  TByteReader info = HeaderFields(std::span(header.Info, headerSize));
  // A core header has no masks, so the reader is put at its end.
  info.Skip(core ? headerSize : 40);
  if (planes != 1) Invalid("plane count is not 1");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    Invalid("unsupported bit depth");
  const bool rle = compression == kRle8 || compression == kRle4;
  const bool fields = compression == kBitFields || compression == kAlphaBitFields;
  // RLE8 goes only with 8 bits, RLE4 only with 4, and bit fields with 16 or 32; any depth may be
  // uncompressed.
  if (!(compression == kRgb || (compression == kRle8 && bpp == 8) ||
        (compression == kRle4 && bpp == 4) || (fields && (bpp == 16 || bpp == 32))))
    Invalid("unsupported compression");
  if (rle && topDown) Invalid("top-down picture with RLE compression");
  if (w < 0) Invalid("negative width");
  // The size is recorded even for an empty picture, which gets an empty bitmap and no pixel reads.
  m_Width = int32_t(w);
  m_Height = int32_t(h);
  if (w == 0 || h == 0) {
    TBitmap32 empty;
    raster::AdoptPixels(bitmap, std::move(empty));
    return;
  }
  // Checked before any buffer of w × h is allocated below.
  raster::CheckPictureSize(w, h);

  // Bit masks: in the header from V2 on, after a 40-byte header otherwise.
  uint32_t masks[4] = {0, 0, 0, 0};
  if (fields) {
    // With a 40-byte header the masks follow it in the stream: three of them, or four for the
    // alpha variant.
    if (headerSize == 40) {
      const size_t count = compression == kAlphaBitFields ? 4 : 3;
      uint8_t m[16];
      ReadOrTruncated(s, m, count * 4);
      TByteReader after = HeaderFields(std::span(m, count * 4));
      for (size_t i = 0; i < count; ++i) masks[i] = after.UInt32();
    } else {
      // Red, green and blue from V2 on, alpha from V3 on.
      for (size_t i = 0; i < 3; ++i) masks[i] = info.UInt32();
      if (headerSize >= 56) masks[3] = info.UInt32();
    }
  } else if (bpp == 16) {
    // Sixteen bits without fields means 5-5-5 with no alpha mask, so such pictures end up opaque.
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else if (bpp >= 24) {
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    // Plain 32-bit pictures take alpha from the top byte; 24-bit ones have none.
    masks[3] = bpp == 32 ? 0xFF000000u : 0;
  }
  const TChannel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);

  std::vector<TColor32> palette;
  if (bpp <= 8) {
    const uint32_t maxColors = 1u << bpp;
    // A count of 0, or any core header, means the full 2^bpp entries. Core entries are 3 bytes and
    // others 4, stored blue, green, red; palette alpha is always 255.
    const uint32_t count = colorsUsed == 0 || core ? maxColors : colorsUsed;
    if (count > maxColors) Invalid("palette has more entries than the bit depth allows");
    const size_t entry = core ? 3 : 4;
    std::vector<uint8_t> raw(count * entry);
    ReadOrTruncated(s, raw.data(), raw.size());
    palette.resize(count);
    for (uint32_t i = 0; i < count; ++i)
      palette[i] = raster::ArgbOf(255, raw[i * entry + 2], raw[i * entry + 1], raw[i * entry]);
  }

  const int64_t headerEnd = s.Position() - start;
  // offBits may not point back into the header or palette, nor beyond the end of the stream; the
  // gap in between is skipped.
  if (int64_t(offBits) < headerEnd) Invalid("pixel data overlaps the header");
  if (int64_t(offBits) - headerEnd > s.Remaining()) Invalid("truncated data");
  s.SetPosition(start + offBits);

  TBitmap32 out{int(w), int(h)};
  auto rowOf = [&](int64_t stored) { return int(topDown ? stored : h - 1 - stored); };
  auto colour = [&](uint32_t index) {
    // The palette may be shorter than the depth allows, so every index is checked against its
    // actual size.
    if (index >= palette.size()) Invalid("colour index outside the palette");
    return palette[index];
  };

  if (rle) {
    std::vector<uint8_t> data = raster::ReadRest(s);
    std::vector<uint8_t> indices(size_t(w * h), 0);
    size_t consumed = 0;
    DecodeRle(data, compression == kRle4, w, h, indices, consumed);
    for (int64_t y = 0; y < h; ++y) {
      TColor32* line = out.ScanLine(rowOf(y));
      for (int64_t x = 0; x < w; ++x) line[x] = colour(indices[size_t(y * w + x)]);
    }
    // The stream is left just after the RLE data the decoder used, not at the end of the rest it
    // read.
    s.SetPosition(start + offBits + int64_t(consumed));
  } else {
    // Rows are padded to 4 bytes: 3 pixels of 24 bits take 9 bytes and are stored as 12.
    const int64_t stride = (w * bpp + 31) / 32 * 4;
    // The last row's padding is often left out; its pixels must be there.
    const int64_t need = stride * (h - 1) + (w * bpp + 7) / 8;
    // After this check every row's pixel bytes are present; a short read can only drop padding
    // from the last row.
    if (need > s.Remaining()) Invalid("truncated data");
    std::vector<uint8_t> row(static_cast<size_t>(stride));
    bool anyAlpha = false;
    for (int64_t y = 0; y < h; ++y) {
      const size_t got = s.Read(row.data(), row.size());
      (void)got;
      TColor32* line = out.ScanLine(rowOf(y));
      const uint8_t* p = row.data();
      for (int64_t x = 0; x < w; ++x) {
        switch (bpp) {
        case 1:
          // The leftmost pixel is in the byte's highest bit.
          line[x] = colour((p[x / 8] >> (7 - x % 8)) & 1);
          break;
        case 4:
          line[x] = colour(x % 2 == 0 ? p[x / 2] >> 4 : p[x / 2] & 15);
          break;
        case 8:
          line[x] = colour(p[x]);
          break;
        default: {
          const size_t bytes = bpp / 8;
          uint32_t v = 0;
          // 16-, 24- and 32-bit pixels are little-endian values, split into channels by the masks.
          for (size_t k = 0; k < bytes; ++k) v |= uint32_t(p[x * bytes + k]) << (8 * k);
          const uint8_t a = alpha.Of(v);
          anyAlpha = anyAlpha || a != 0;
          line[x] = raster::ArgbOf(a, red.Of(v), green.Of(v), blue.Of(v));
        }
        }
      }
    }
    // Writers that leave the alpha bytes unused set them to 0: such a picture is opaque.
    if (bpp >= 16 && !anyAlpha) {
      TColor32* px = out.Bits();
      for (size_t i = 0, n = size_t(w * h); i < n; ++i) px[i] |= 0xFF000000u;
    }
  }
  raster::AdoptPixels(bitmap, std::move(out));
}

// Writes a 54-byte header (a 14-byte file header and a 40-byte information header) with a positive
// height, then the rows bottom-up in blue, green, red and optional alpha order; 24-bit output
// drops alpha.
void TdtpBmpFormat::SaveToStream(TRasterStream* stream, const TBitmap32& bitmap) {
  if (!stream) throw ERasterError(kMsgStreamUnassigned);
  const int64_t w = bitmap.Width(), h = bitmap.Height();
  const int64_t bytes = m_BitsPerPixel / 8;
  const int64_t stride = (w * m_BitsPerPixel + 31) / 32 * 4;
  const int64_t imageSize = stride * h;
  std::vector<uint8_t> head;
  head.reserve(54);
  TByteWriter(head)
      .Chars("BM")
      .UInt32(uint32_t(54 + imageSize))
      .UInt32(0)  // reserved
      .UInt32(54) // pixel data offset
      .UInt32(40) // header size
      .UInt32(uint32_t(w))
      .UInt32(uint32_t(h))
      .UInt16(1) // planes
      .UInt16(uint16_t(m_BitsPerPixel))
      .UInt32(kRgb)
      .UInt32(uint32_t(imageSize))
      .Zeros(16); // resolution, colours used, important colours
  stream->Write(head.data(), head.size());

  // Zeroed once: the pixel bytes are overwritten for each row, so the padding stays 0.
  std::vector<uint8_t> row(static_cast<size_t>(stride), 0);
  for (int64_t y = h - 1; y >= 0; --y) {
    const TColor32* line = bitmap.ScanLine(int(y));
    for (int64_t x = 0; x < w; ++x) {
      uint8_t* p = &row[size_t(x * bytes)];
      // Blue is the low byte of a TColor32 and alpha the high one, which matches the file's byte
      // order.
      p[0] = uint8_t(line[x]);
      p[1] = uint8_t(line[x] >> 8);
      p[2] = uint8_t(line[x] >> 16);
      if (bytes == 4) p[3] = uint8_t(line[x] >> 24);
    }
    stream->Write(row.data(), row.size());
  }
}

} // namespace dtp
