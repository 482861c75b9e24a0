// Glyphs: their winding, the code-ordered list, and outlines built from the platform's
// outline records with quadratic curves flattened.

#include <cstdlib>

#include "engine/font/font_engine.h"
#include "engine/font/sorted_list.h"
#include "platform/core/bytes.h"
#include "platform/fonts/font_face.h"

namespace dtp {

// The header declares this instantiation extern, so the glyph list's members are compiled here and
// nowhere else.
template class TSortedList<TdtpGlyph>;

int TdtpGlyph::Orientation() const {
  if (!Outline) return 0;
  // Wrapping 64-bit arithmetic: extreme coordinates from a font file must not overflow.
  uint64_t sum = 0;
  for (const auto& contour : Outline->Points()) {
    const size_t n = contour.size();
    if (n < 3) continue;
    for (size_t i = 0; i < n; ++i) {
      const TFixedPoint a = contour[i];
      const TFixedPoint b = contour[(i + 1) % n];
      sum += static_cast<uint64_t>(int64_t{a.X} * b.Y) - static_cast<uint64_t>(int64_t{b.X} * a.Y);
    }
  }
  // The wrapped unsigned sum read back as signed gives the sign; e.g. the square
  // (0,0),(1,0),(1,1),(0,1) adds 0+1+1+0 = 2, so 1.
  const auto s = static_cast<int64_t>(sum);
  return s > 0 ? 1 : (s < 0 ? 2 : 0);
}

TdtpGlyphList::TdtpGlyphList() {
  // Codes compare as unsigned 16-bit values, so Add and Find keep and bisect glyphs in ascending
  // code order; the context is ignored.
  OnCompare = [](const TdtpGlyph* a, const TdtpGlyph* b, int32_t) {
    return a->Code < b->Code ? -1 : (a->Code > b->Code ? 1 : 0);
  };
}

TdtpGlyph* TdtpGlyphList::FindGlyph(uint16_t code) const {
  // A throwaway key: the compare event reads only its Code.
  TdtpGlyph key;
  key.Code = code;
  int index = 0;
  return Find(&key, index) ? Items(index) : nullptr;
}

namespace {

// Halfway between two fixed values, truncated toward zero.
TFixed Mid(TFixed a, TFixed b) {
  // Summed in 64 bits so two extreme values cannot overflow; e.g. Mid(-3, 0) is -1.
  return static_cast<TFixed>((int64_t{a} + b) / 2);
}
TFixedPoint Mid(TFixedPoint a, TFixedPoint b) {
  return {Mid(a.X, b.X), Mid(a.Y, b.Y)};
}
int64_t Manhattan(TFixedPoint a, TFixedPoint b) {
  return std::llabs(int64_t{a.X} - b.X) + std::llabs(int64_t{a.Y} - b.Y);
}

// 20 font units: a flatter half is drawn through its control midpoint.
constexpr int64_t kFlatness = 0x140000;

} // namespace

void FlattenQuad(TPolygon32::TContour& contour, TFixedPoint a, TFixedPoint b, TFixedPoint d) {
  // A control point on an end makes the curve a straight line, so it is added as control and end
  // without splitting.
  if (a == b || b == d) {
    contour.push_back(b);
    contour.push_back(d);
    return;
  }
  // Split at t = 1/2: q0 and q1 halve the control legs and m lies on the curve, giving the halves
  // a→q0→m and m→q1→d.
  const TFixedPoint q0 = Mid(b, a);
  const TFixedPoint q1 = Mid(d, b);
  const TFixedPoint m = Mid(q0, q1);
  if (Manhattan(a, q0) + Manhattan(q0, m) > kFlatness) {
    FlattenQuad(contour, a, q0, m);
  } else {
    contour.push_back(q0);
    contour.push_back(m);
  }
  if (Manhattan(m, q1) + Manhattan(q1, d) > kFlatness) {
    FlattenQuad(contour, m, q1, d);
  } else {
    contour.push_back(q1);
    contour.push_back(d);
  }
}

namespace {

// Contour header: byte size, type and start point, 4 + 4 + 8 bytes.
constexpr size_t kHeaderSize = 16;

// Thrown inside BuildGlyphOutline for records that lie; never leaves it.
class EOutlineRecords : public EDtpError {
public:
  using EDtpError::EDtpError;
};

TFixedPoint ReadPoint(TByteReader& r) {
  const TFixed x = r.Int32();
  const TFixed y = r.Int32();
  return {x, y};
}

TFixed Negate(TFixed v) {
  // INT32_MIN has no positive counterpart in 32 bits, so it becomes INT32_MAX.
  return v == INT32_MIN ? INT32_MAX : -v;
}

void ReadCurves(TByteReader& r, TPolygon32::TContour& contour) {
  // The pen starts at the contour's start point; line points that repeat it are skipped.
  TFixedPoint current = contour.front();
  while (!r.AtEnd()) {
    const uint16_t type = r.UInt16();
    const uint16_t count = r.UInt16();
    TByteReader points = r.Sub(size_t{count} * 8);
    if (type == kCurveLine) {
      for (int i = 0; i < count; ++i) {
        const TFixedPoint p = ReadPoint(points);
        if (p == current) continue;
        contour.push_back(p);
        current = p;
      }
    } else if (type == kCurveQSpline) {
      if (count < 2) continue;
      TFixedPoint control = ReadPoint(points);
      for (int k = 0; k + 1 < count; ++k) {
        const TFixedPoint next = ReadPoint(points);
        // Between two controls the on-curve point is implied at their midpoint, and only the last
        // point is a real end; e.g. with c0, c1, p this draws current→c0→mid(c0,c1), then →c1→p.
        const TFixedPoint end = k + 2 == count ? next : Mid(control, next);
        FlattenQuad(contour, current, control, end);
        current = end;
        control = next;
      }
    } else {
      // An unknown record type raises EOutlineRecords, which BuildGlyphOutline catches, leaving no
      // outline.
      r.Fail();
    }
  }
}

} // namespace

void BuildGlyphOutline(std::span<const uint8_t> data, TdtpGlyph& glyph) {
  glyph.Outline.reset();
  if (data.size() < kHeaderSize) return;
  auto outline = std::make_unique<TPolygon32>();
  try {
    TByteReader r(data, "outline records", RaiseAs<EOutlineRecords>);
    // The first contour always; another one while more than a bare header is left.
    do {
      const uint32_t cb = r.UInt32();
      const uint32_t type = r.UInt32();
      // cb counts the 8 header bytes already read; a bad header returns with Outline still reset,
      // dropping contours built so far.
      if (type != kOutlineHeaderType || cb < kHeaderSize || cb - 8 > r.Remaining()) return;
      const TFixedPoint start = ReadPoint(r);
      outline->NewLine();
      auto& contour = outline->Points().back();
      contour.push_back(start);
      // This contour's curves are the cb − 16 bytes after its header; r resumes at the next
      // header.
      TByteReader curves = r.Sub(cb - kHeaderSize);
      ReadCurves(curves, contour);
    } while (r.Remaining() > kHeaderSize);
  } catch (const EOutlineRecords&) {
    return;
  }
  if (outline->PointCount() == 0) return;
  for (auto& contour : outline->Points())
    for (TFixedPoint& p : contour) p.Y = Negate(p.Y);
  glyph.Outline = std::move(outline);
}

} // namespace dtp
