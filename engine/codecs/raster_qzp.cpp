// The engine's own lossless format: a 24-byte header and per page the alpha, red, green
// and blue planes, stored or packed with the primitives of raster_pack.
#include <new>

#include "engine/codecs/raster_codec.h"
#include "engine/codecs/raster_formats.h"
#include "engine/codecs/raster_pack.h"
#include "platform/core/bytes.h"
#include "platform/core/numeric.h"

namespace dtp {

namespace {

// Four signature bytes, three 32-bit fields (width, height, page count), five plane bit depths and
// one compression byte make 22; the writer pads the header with 2 zero bytes to reach 24.
constexpr size_t kHeaderSize = 24;

// Callers read the whole 24-byte header before calling this, so the four bytes it checks are
// always present.
bool SignatureMatches(const uint8_t* p) {
  // The first four bytes compare as text up to their first 0 byte.
  return p[0] == 'Q' && p[1] == 'Z' && p[2] == 'P' && p[3] == 0;
}

// Alpha may be absent, 1-bit or 8-bit; red, green and blue are absent or 8-bit; the fifth plane
// must be absent. Any other header raises kMsgUnsupportedBitdepth.
bool BitsSupported(const uint8_t bits[5]) {
  return (bits[0] == 0 || bits[0] == 1 || bits[0] == 8) && (bits[1] == 0 || bits[1] == 8) &&
         (bits[2] == 0 || bits[2] == 8) && (bits[3] == 0 || bits[3] == 8) && bits[4] == 0;
}

// The value is little-endian. A short read raises kMsgImageCorrupted rather than returning a
// partial value; this reads page lengths and the two sizes of a packed block.
uint32_t ReadU32(TRasterStream& s) {
  uint8_t b[4];
  if (s.Read(b, 4) != 4) throw ERasterError(kMsgImageCorrupted);
  return LoadLE<uint32_t>(b);
}

std::unique_ptr<TdtpRaster> CreateQzp() {
  return std::make_unique<TQzpImage>();
}

} // namespace

// The bits of all five planes are summed and rounded up to whole bytes per pixel, then multiplied
// by the pixel count in 64 bits. For example, depths 8,8,8,8,0 on 100×50 give 32 bits, so 4 bytes
// per pixel and 20000 bytes. Zero bits or a zero side give 0.
uint64_t TQzpHeader::PlaneBytes() const {
  const uint64_t bits = uint64_t(Bits[0]) + Bits[1] + Bits[2] + Bits[3] + Bits[4];
  return (bits + 7) / 8 * uint64_t(Width) * uint64_t(Height);
}

const TRasterClass& TQzpImage::Class() {
  static const TRasterClass c{"TQzpImage", &CreateQzp, &TQzpImage::CanRead};
  return c;
}

// The position is restored whether or not the probe matches, so probing consumes nothing. The full
// 24 bytes must be present, not just the signature.
bool TQzpImage::CanRead(TRasterStream* stream) {
  if (!stream) return false;
  const int64_t at = stream->Position();
  uint8_t header[kHeaderSize];
  const bool ok = stream->Read(header, kHeaderSize) == kHeaderSize && SignatureMatches(header);
  stream->SetPosition(at);
  return ok;
}

void TQzpImage::LoadFromStream(TRasterStream* stream, TBitmap32& bitmap, int32_t pageIndex,
                               int32_t maxWidth, int32_t maxHeight) {
  if (!stream) throw ERasterError(kMsgStreamUnassigned);
  uint8_t raw[kHeaderSize];
  if (stream->Read(raw, kHeaderSize) != kHeaderSize || !SignatureMatches(raw))
    throw ERasterError(kMsgImageCorrupted);
  TByteReader fields(raw, kMsgImageCorrupted, RaiseAs<ERasterError>);
  fields.Skip(4); // signature
  TQzpHeader h;
  h.Width = fields.UInt32();
  h.Height = fields.UInt32();
  h.PageCount = fields.UInt32();
  for (uint8_t& bits : h.Bits) bits = fields.UInt8();
  h.Compression = fields.UInt8();
  // The header is stored before any validation, because DecodePlanes reads m_Header. The size and
  // page count are therefore published even when the load later fails or returns early.
  m_Header = h;
  m_Width = int32_t(h.Width);
  m_Height = int32_t(h.Height);
  m_PageCount = int32_t(h.PageCount);

  const uint64_t s = h.PlaneBytes();
  // With no plane bytes, the bitmap is left untouched and nothing past the header is read; the
  // empty picture that SaveToStream writes ends here.
  if (s == 0) return;
  if (!BitsSupported(h.Bits)) throw ERasterError(kMsgUnsupportedBitdepth);
  raster::CheckPictureSize(h.Width, h.Height);

  // In a multi-page file each page is preceded by a 32-bit length. For pageIndex 2, the loop reads
  // and skips the lengths of pages 0 and 1, then reads the length of page 2 and stops, leaving the
  // stream at that page's data.
  if (h.PageCount > 1) {
    if (pageIndex < 0 || uint32_t(pageIndex) >= h.PageCount)
      throw ERasterError(kMsgNonExistingPage);
    for (int32_t page = 0;; ++page) {
      const uint32_t length = ReadU32(*stream);
      if (page == pageIndex) break;
      // Rejects a length that would seek past the end before the seek happens.
      if (int64_t(length) > stream->Remaining()) throw ERasterError(kMsgImageCorrupted);
      stream->SetPosition(stream->Position() + length);
    }
  } else if (pageIndex != 0) {
    throw ERasterError(kMsgNonExistingPage);
  }

  std::vector<uint8_t> planes;
  // Stored planes are exactly s bytes long.
  if (h.Compression == 0) {
    if (int64_t(s) > stream->Remaining()) throw ERasterError(kMsgImageCorrupted);
    planes.resize(size_t(s));
    stream->ReadBuffer(planes.data(), planes.size());
  } else if (h.Compression == 1) {
    const uint32_t declared = ReadU32(*stream);
    const uint32_t length = ReadU32(*stream);
    if (declared != s || int64_t(length) > stream->Remaining())
      throw ERasterError(kMsgImageCorrupted);
    std::vector<uint8_t> block(length);
    stream->ReadBuffer(block.data(), block.size());
    // Unpacking errors and allocation failures are both reported as kMsgUnableToDecompress, as is
    // output of the wrong size.
    try {
      planes = UnpackBytes(block, size_t(s));
    } catch (const ERasterError&) {
      throw ERasterError(kMsgUnableToDecompress);
    } catch (const std::bad_alloc&) {
      throw ERasterError(kMsgUnableToDecompress);
    }
    if (planes.size() != s) throw ERasterError(kMsgUnableToDecompress);
  } else {
    // Any other compression value is decoded into memory by DecodeOther, and the result must be
    // exactly s bytes long.
    TRasterMemoryStream target;
    DecodeOther(h.Compression, *stream, target);
    if (target.Data().size() != s) throw ERasterError(kMsgImageCorrupted);
    planes = std::move(target.Data());
  }

  // This is the factor that fits the picture inside maxWidth×maxHeight. For 400×200 within
  // 100×100, min(0.25, 0.5) gives 0.25, so the result is 100×50. A zero or negative limit gives f
  // ≤ 0, and a picture that already fits gives f ≥ 1; both keep the full size, so pictures are
  // never enlarged.
  const float f = std::min(float(maxHeight) / float(h.Height), float(maxWidth) / float(h.Width));
  TBitmap32 decoded;
  DecodePlanes(planes, decoded);
  if (f <= 0 || f >= 1) {
    raster::AdoptPixels(bitmap, std::move(decoded));
    return;
  }
  // A factor that rounds a side to nothing still keeps one pixel.
  const int tw = int(std::max<int64_t>(1, Round(float(h.Width) * f)));
  const int th = int(std::max<int64_t>(1, Round(float(h.Height) * f)));
  TBitmap32 reduced(tw, th);
  // The whole picture is decoded first and then reduced by area into the smaller bitmap.
  AreaReduce(decoded, reduced);
  raster::AdoptPixels(bitmap, std::move(reduced));
}

// Here every compression value other than 0 and 1 ends in kMsgNoSuitableCodec.
void TQzpImage::DecodeOther(uint8_t, TRasterStream&, TRasterStream&) {
  throw ERasterError(kMsgNoSuitableCodec);
}

// The planes lie one after another in the order alpha, red, green, blue, each covering the whole
// picture. A pixel becomes A<<24 | R<<16 | G<<8 | B, and an absent colour plane leaves its byte 0.
void TQzpImage::DecodePlanes(std::span<const uint8_t> planes, TBitmap32& bitmap) {
  const TQzpHeader& h = m_Header;
  if (!BitsSupported(h.Bits)) throw ERasterError(kMsgUnsupportedBitdepth);
  raster::CheckPictureSize(h.Width, h.Height);
  const size_t n = size_t(h.Width) * h.Height;
  // A 1-bit alpha plane packs 8 pixels per byte across the whole picture, not per row: n = 10
  // needs 2 bytes.
  size_t need = h.Bits[0] == 1 ? (n + 7) / 8 : h.Bits[0] == 8 ? n : 0;
  for (int c = 1; c <= 3; ++c) need += h.Bits[c] == 8 ? n : 0;
  if (planes.size() < need) throw ERasterError(kMsgImageCorrupted);

  bitmap.SetSize(int(h.Width), int(h.Height));
  TColor32* px = bitmap.Bits();
  const uint8_t* cur = planes.data();
  switch (h.Bits[0]) {
  case 0:
    // Without an alpha plane, every pixel is opaque.
    std::fill(px, px + n, TColor32(0xFF000000));
    break;
  case 1:
    // Bits are read most significant first, so pixel 0 is bit 7 of byte 0. A set bit gives alpha
    // 0xFF and a clear bit gives 0.
    for (size_t i = 0; i < n; ++i)
      px[i] = (cur[i / 8] >> (7 - i % 8)) & 1 ? TColor32(0xFF000000) : 0;
    cur += (n + 7) / 8;
    break;
  default:
    // Alpha is assigned with =, which resets each pixel, and the colour planes are ORed in
    // afterwards. This order is required.
    for (size_t i = 0; i < n; ++i) px[i] = TColor32(cur[i]) << 24;
    cur += n;
    break;
  }
  for (int c = 1; c <= 3; ++c) {
    if (h.Bits[c] != 8) continue;
    const int shift = 8 * (3 - c); // red 16, green 8, blue 0
    for (size_t i = 0; i < n; ++i) px[i] |= TColor32(cur[i]) << shift;
    cur += n;
  }
}

// Always writes one page with four 8-bit planes, packed (compression 1).
void TQzpImage::SaveToStream(TRasterStream* stream, const TBitmap32& bitmap) {
  if (!stream) throw ERasterError(kMsgStreamUnassigned);
  const size_t w = size_t(bitmap.Width()), hgt = size_t(bitmap.Height());
  std::vector<uint8_t> header;
  TByteWriter(header)
      .Chars({"QZP", 4}) // with its 0 byte
      .UInt32(uint32_t(w))
      .UInt32(uint32_t(hgt))
      .UInt32(1) // pages
      .UInt8(8)  // bits of alpha, red, green, blue and the fifth plane
      .UInt8(8)
      .UInt8(8)
      .UInt8(8)
      .UInt8(0)
      .UInt8(1) // packed
      .Zeros(2);
  const size_t n = w * hgt;
  // An empty picture writes only the header, with no size words. The reader stops at a PlaneBytes
  // of 0 before reading any further.
  if (n == 0) {
    stream->Write(header.data(), header.size());
    return;
  }
  std::vector<uint8_t> packed;
  // The planes are laid out as DecodePlanes expects: alpha, then red, green and blue, n bytes
  // each.
  try {
    std::vector<uint8_t> planes(4 * n);
    const TColor32* px = bitmap.Bits();
    for (size_t i = 0; i < n; ++i) {
      planes[i] = uint8_t(px[i] >> 24);
      planes[n + i] = uint8_t(px[i] >> 16);
      planes[2 * n + i] = uint8_t(px[i] >> 8);
      planes[3 * n + i] = uint8_t(px[i]);
    }
    packed = PackBytes(planes);
  } catch (const ERasterError&) {
    throw ERasterError(kMsgUnableToCompress);
  } catch (const std::bad_alloc&) {
    throw ERasterError(kMsgUnableToCompress);
  }
  // The unpacked size (4n) and the packed length follow the 24-byte header; LoadFromStream reads
  // them back in the same order.
  TByteWriter(header).UInt32(uint32_t(4 * n)).UInt32(uint32_t(packed.size()));
  stream->Write(header.data(), header.size());
  stream->Write(packed.data(), packed.size());
}

// Limits of 0 give a factor of 0, so page 0 always loads at full size.
void TQzpGraphic::LoadFromStream(TRasterStream& stream) {
  TQzpImage image;
  image.LoadFromStream(&stream, *this, 0, 0, 0);
}

} // namespace dtp
