// FreeType outlines to contour and curve records: on-curve runs become line records,
// runs of conic control points spline records, and cubic segments (CFF fonts) quadratic
// pieces, each as its own spline record.

#include <cmath>
#include <cstring>

#include "platform/core/bytes.h"
#include "platform/fonts/font_cache.h"

namespace dtp {

namespace {

// A cubic piece is replaced by one quadratic once they differ by at most half a font unit
// (26.6 units); the depth only guards against degenerate input.
constexpr double kCubicTolerance = 32.0;
constexpr int kMaxCubicDepth = 16;

struct TVec {
  double X = 0, Y = 0;
};
TVec operator+(TVec a, TVec b) {
  return {a.X + b.X, a.Y + b.Y};
}
TVec operator-(TVec a, TVec b) {
  return {a.X - b.X, a.Y - b.Y};
}
TVec operator*(double k, TVec a) {
  return {k * a.X, k * a.Y};
}
TVec Mid(TVec a, TVec b) {
  return 0.5 * (a + b);
}

// Collects the records of one outline; points arrive in 26.6 units.
class TRecordWriter {
public:
  explicit TRecordWriter(std::vector<uint8_t>& data) : m_Data(data) {}

  void BeginContour(TVec start) {
    m_Header = m_Data.size();
    TByteWriter(m_Data)
        .UInt32(0)
        .UInt32(kOutlineHeaderType)
        .Int32(Fixed(start.X))
        .Int32(Fixed(start.Y));
    m_Current = start;
  }

  // Drops a contour that drew nothing; otherwise writes its byte count.
  void EndContour() {
    Flush();
    const size_t cb = m_Data.size() - m_Header;
    if (cb == 16) {
      m_Data.resize(m_Header);
      return;
    }
    uint8_t b[4];
    StoreLE<uint32_t>(b, static_cast<uint32_t>(cb));
    std::memcpy(m_Data.data() + m_Header, b, 4);
  }

  void LineTo(TVec p) {
    if (m_Type != kCurveLine) Flush();
    m_Type = kCurveLine;
    Push(p);
  }

  // One spline record: the control points of a conic run, then its end point.
  void Spline(const std::vector<TVec>& controls, TVec end) {
    Flush();
    m_Type = kCurveQSpline;
    for (const TVec& c : controls) Push(c);
    Push(end);
    Flush();
  }

  void CubicTo(TVec c1, TVec c2, TVec end, int depth = 0) {
    const TVec p0 = m_Current;
    // The distance between a cubic and the quadratic through the same ends with control
    // (3(c1 + c2) - (p0 + end)) / 4 is at most sqrt(3)/36 |end - 3 c2 + 3 c1 - p0|.
    const TVec d = end - 3.0 * c2 + 3.0 * c1 - p0;
    const double error = std::sqrt(3.0) / 36.0 * std::hypot(d.X, d.Y);
    if (error <= kCubicTolerance || depth >= kMaxCubicDepth) {
      const TVec q = 0.25 * (3.0 * (c1 + c2) - (p0 + end));
      Spline({q}, end);
      return;
    }
    // De Casteljau halves.
    const TVec a = Mid(p0, c1), b = Mid(c1, c2), c = Mid(c2, end);
    const TVec ab = Mid(a, b), bc = Mid(b, c), m = Mid(ab, bc);
    CubicTo(a, ab, m, depth + 1);
    CubicTo(bc, c, end, depth + 1);
  }

private:
  static int32_t Fixed(double v26) { return static_cast<int32_t>(std::lround(v26 * 1024.0)); }

  void Push(TVec p) {
    if (m_Points.size() == 0xFFFF) {
      // A record counts its points in 16 bits; a longer run continues in a new record
      // only for lines, where a split changes nothing.
      const uint16_t type = m_Type;
      Flush();
      m_Type = type;
    }
    m_Points.push_back(p);
    m_Current = p;
  }

  void Flush() {
    if (!m_Points.empty()) {
      TByteWriter w(m_Data);
      w.UInt16(m_Type).UInt16(static_cast<uint16_t>(m_Points.size()));
      for (const TVec& p : m_Points) w.Int32(Fixed(p.X)).Int32(Fixed(p.Y));
    }
    m_Points.clear();
    m_Type = 0;
  }

  std::vector<uint8_t>& m_Data;
  size_t m_Header = 0;
  uint16_t m_Type = 0;
  std::vector<TVec> m_Points;
  TVec m_Current;
};

void AppendContour(TRecordWriter& w, const FT_Vector* points, const char* tags, int count) {
  if (count < 2) return;
  const auto at = [&](int i) { return TVec{double(points[i].x), double(points[i].y)}; };
  const auto tag = [&](int i) { return FT_CURVE_TAG(tags[i]); };
  // Start on an on-curve point; a contour made only of conic control points starts at the
  // midpoint of its last and first ones.
  int first = -1;
  for (int i = 0; i < count && first < 0; ++i)
    if (tag(i) == FT_CURVE_TAG_ON) first = i;
  TVec start;
  int steps = count; // points visited after the start, before closing back to it
  if (first >= 0) {
    start = at(first);
    steps = count - 1;
  } else {
    if (tag(0) != FT_CURVE_TAG_CONIC || tag(count - 1) != FT_CURVE_TAG_CONIC) return;
    first = count - 1;
    start = Mid(at(count - 1), at(0));
  }
  w.BeginContour(start);
  std::vector<TVec> conics;
  for (int k = 1; k <= steps + 1; ++k) {
    // The step past the last point closes the contour at the start.
    const bool closing = k == steps + 1;
    const int i = (first + k) % count;
    const int t = closing ? FT_CURVE_TAG_ON : tag(i);
    const TVec p = closing ? start : at(i);
    if (t == FT_CURVE_TAG_CONIC) {
      conics.push_back(p);
    } else if (t == FT_CURVE_TAG_CUBIC) {
      // Two cubic controls, then the end point (the start when the contour ends).
      if (k + 1 > steps) break; // malformed: a lone cubic control
      const int j = (first + k + 1) % count;
      const TVec c2 = at(j);
      const bool last = k + 1 == steps;
      const TVec end = last ? start : at((first + k + 2) % count);
      w.CubicTo(p, c2, end);
      k += 2; // the second control and the end point are used up
      if (last) break;
    } else if (!conics.empty()) {
      w.Spline(conics, p);
      conics.clear();
    } else if (!closing) {
      w.LineTo(p);
    }
    // An on-curve last point joins the start through the implicit closing edge.
  }
  w.EndContour();
}

} // namespace

void AppendOutlineRecords(const FT_Outline& outline, std::vector<uint8_t>& data) {
  TRecordWriter w(data);
  int begin = 0;
  for (int c = 0; c < outline.n_contours; ++c) {
    const int end = outline.contours[c];
    if (end < begin || end >= outline.n_points) break;
    AppendContour(w, outline.points + begin, outline.tags + begin, end - begin + 1);
    begin = end + 1;
  }
}

} // namespace dtp
