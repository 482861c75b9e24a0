#include "engine/codecs/jpeg_orientation.h"

#include <string_view>

#include "platform/core/bytes.h"

namespace dtp {

namespace {

// Raised inside the parser only: any malformed field ends the search with "upright".
class EExifMalformed : public EDtpError {
public:
  using EDtpError::EDtpError;
};

uint16_t Swap16(uint16_t v) {
  return uint16_t(v << 8 | v >> 8);
}
uint32_t Swap32(uint32_t v) {
  return v << 24 | (v & 0xFF00) << 8 | (v >> 8 & 0xFF00) | v >> 24;
}

// JPEG markers and lengths are big-endian; TIFF fields have the order the TIFF header says.
struct TOrderedReader {
  TByteReader& R;
  bool BigEndian;
  uint16_t U16() { return BigEndian ? Swap16(R.UInt16()) : R.UInt16(); }
  uint32_t U32() { return BigEndian ? Swap32(R.UInt32()) : R.UInt32(); }
};

constexpr uint16_t kTagOrientation = 0x0112;
constexpr uint16_t kTypeShort = 3;

// The orientation in a TIFF block (the APP1 payload after "Exif\0\0"); 1 when it has none.
int TiffOrientation(std::span<const uint8_t> tiff) {
  TByteReader r(tiff, "EXIF", RaiseAs<EExifMalformed>);
  const std::string_view order = r.Chars(2);
  if (order != "II" && order != "MM") return 1;
  TOrderedReader f{r, order == "MM"};
  if (f.U16() != 42) return 1;
  r.Seek(f.U32());
  const uint16_t entries = f.U16();
  for (uint16_t i = 0; i < entries; ++i) {
    TByteReader entry = r.Sub(12);
    TOrderedReader e{entry, f.BigEndian};
    const uint16_t tag = e.U16();
    const uint16_t type = e.U16();
    const uint32_t count = e.U32();
    if (tag != kTagOrientation) continue;
    if (type != kTypeShort || count != 1) return 1;
    const int value = e.U16();
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

} // namespace

int JpegOrientation(std::span<const uint8_t> jpeg) {
  try {
    TByteReader r(jpeg, "JPEG", RaiseAs<EExifMalformed>);
    TOrderedReader be{r, true};
    if (be.U16() != 0xFFD8) return 1;
    // The EXIF segment comes before the frame; the search ends at the first scan.
    for (;;) {
      const uint16_t marker = be.U16();
      if ((marker & 0xFF00) != 0xFF00 || marker == 0xFFDA || marker == 0xFFD9) return 1;
      if (marker == 0xFFFF) { // fill byte before a marker
        r.Seek(r.Position() - 1);
        continue;
      }
      if (marker >= 0xFFD0 && marker <= 0xFFD7) continue; // restart markers carry no length
      const uint16_t length = be.U16();
      if (length < 2) return 1;
      TByteReader segment = r.Sub(length - 2u);
      if (marker != 0xFFE1 || segment.Remaining() < 6) continue;
      if (segment.Chars(6) != std::string_view("Exif\0\0", 6)) continue;
      return TiffOrientation(segment.Span(segment.Remaining()));
    }
  } catch (const EExifMalformed&) {
    return 1;
  }
}

TBitmap32 OrientPicture(const TBitmap32& stored, int orientation) {
  const int w = stored.Width(), h = stored.Height();
  const bool swap = OrientationSwapsSides(orientation);
  TBitmap32 upright(swap ? h : w, swap ? w : h);
  const int uw = upright.Width(), uh = upright.Height();
  for (int y = 0; y < uh; ++y) {
    TColor32* line = upright.ScanLine(y);
    for (int x = 0; x < uw; ++x) {
      // The stored pixel shown at (x, y).
      int sx = x, sy = y;
      switch (orientation) {
      case 2:
        sx = w - 1 - x;
        break;
      case 3:
        sx = w - 1 - x, sy = h - 1 - y;
        break;
      case 4:
        sy = h - 1 - y;
        break;
      case 5:
        sx = y, sy = x;
        break;
      case 6:
        sx = y, sy = h - 1 - x;
        break;
      case 7:
        sx = w - 1 - y, sy = h - 1 - x;
        break;
      case 8:
        sx = w - 1 - y, sy = x;
        break;
      default:
        break;
      }
      line[x] = stored.Pixel(sx, sy);
    }
  }
  return upright;
}

} // namespace dtp
