#pragma once
// Reads glyph outline records back for the font tests: checks their framing and flattens
// them into polygons the way a consumer of the records would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/fonts/font_face.h"

namespace dtp::fonttest {

struct TPt {
  double X = 0, Y = 0; // font units, y up
};

struct TParsedOutline {
  int Contours = 0;
  int Lines = 0;   // line records
  int Splines = 0; // spline records
  int BadTypes = 0;
  std::vector<std::vector<TPt>> Polygons; // flattened, implicitly closed
};

// Chords per quadratic piece: close enough to the curve for comparing pixel coverage.
constexpr int kSplineSteps = 32;

inline TPt FixedPt(TByteReader& r) {
  const double x = r.Int32() / 65536.0;
  const double y = r.Int32() / 65536.0;
  return {x, y};
}

// Parses the records; framing faults fail the calling test.
inline TParsedOutline ParseOutline(std::span<const uint8_t> data) {
  TParsedOutline out;
  size_t offset = 0;
  while (offset < data.size()) {
    TByteReader head(data.subspan(offset), "truncated header");
    const uint32_t cb = head.UInt32();
    EXPECT_EQ(head.UInt32(), kOutlineHeaderType);
    EXPECT_GE(cb, 16u);
    EXPECT_LE(offset + cb, data.size());
    if (cb < 16 || offset + cb > data.size()) return out;
    ++out.Contours;
    TByteReader r(data.subspan(offset + 8, cb - 8), "truncated contour");
    TPt cur = FixedPt(r);
    std::vector<TPt> poly{cur};
    while (r.Remaining() > 0) {
      const uint16_t type = r.UInt16();
      const uint16_t n = r.UInt16();
      std::vector<TPt> pts;
      for (int i = 0; i < n; ++i) pts.push_back(FixedPt(r));
      if (type == kCurveLine) {
        ++out.Lines;
        for (const TPt& p : pts) poly.push_back(p);
      } else if (type == kCurveQSpline) {
        ++out.Splines;
        EXPECT_GE(n, 2);
        // Inner control points meet at their midpoints.
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
          const TPt c = pts[i];
          const TPt e = i + 2 < pts.size()
                            ? TPt{(pts[i].X + pts[i + 1].X) / 2, (pts[i].Y + pts[i + 1].Y) / 2}
                            : pts[i + 1];
          for (int s = 1; s <= kSplineSteps; ++s) {
            const double t = double(s) / kSplineSteps, u = 1 - t;
            poly.push_back({u * u * cur.X + 2 * u * t * c.X + t * t * e.X,
                            u * u * cur.Y + 2 * u * t * c.Y + t * t * e.Y});
          }
          cur = e;
        }
      } else {
        ++out.BadTypes;
        return out;
      }
      cur = poly.back();
    }
    out.Polygons.push_back(std::move(poly));
    offset += cb;
  }
  return out;
}

// The bounds of the flattened outline.
inline void Bounds(const TParsedOutline& o, double& x0, double& y0, double& x1, double& y1) {
  x0 = y0 = 1e9;
  x1 = y1 = -1e9;
  for (const auto& poly : o.Polygons)
    for (const TPt& p : poly) {
      x0 = std::min(x0, p.X), x1 = std::max(x1, p.X);
      y0 = std::min(y0, p.Y), y1 = std::max(y1, p.Y);
    }
}

} // namespace dtp::fonttest
