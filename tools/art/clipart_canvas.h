#pragma once
// A small drawing surface over the metafile builder for clip-art made in code: outlines
// come from Bézier curves and arcs flattened here, so that EMF and WMF pictures share one
// description; colour gradients are bands of solid colour clipped to the outline.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/metafile/metafile_builder.h"

namespace clipart {

struct TPt {
  double x = 0, y = 0;
};
using TPath = std::vector<TPt>;

// Outline builders: a path is a closed polygon of flattened curves.
class TPathBuilder {
public:
  explicit TPathBuilder(TPt start) : m_Path{start} {}
  TPathBuilder& LineTo(TPt p);
  TPathBuilder& CurveTo(TPt c1, TPt c2, TPt p, int steps = 12);
  TPath Done() const { return m_Path; }

private:
  TPath m_Path;
};

TPath EllipsePath(TPt centre, double rx, double ry, int steps = 48);
// A star or a polygon with `points` tips between two radii, first tip straight up.
TPath StarPath(TPt centre, int points, double outer, double inner, double turn = 0);
TPath Transform(const TPath& path, TPt origin, double angleDegrees, double scale = 1,
                TPt moveTo = {0, 0});
TPath Mirror(const TPath& path, double axisX);

// Colours are 0xRRGGBB.
uint32_t Mix(uint32_t a, uint32_t b, double t);

class TArt {
public:
  TArt(bool enhanced, int width, int height);

  // The brush and pen the next shapes use; width 0 or NoPen draw no outline.
  void Fill(uint32_t rgb);
  void NoFill();
  void Pen(uint32_t rgb, int width);
  void NoPen();

  void Shape(const TPath& path);
  void Ellipse(TPt centre, double rx, double ry);
  void Line(const TPath& points);
  // Fills the outline with `bands` stripes running from colour a to b along the direction
  // (degrees, 90: top to bottom), then draws the current pen around it.
  void Bands(const TPath& path, uint32_t a, uint32_t b, double angle, int bands = 12);
  // Concentric shrinking ellipses from a at the rim to b at the highlight.
  void Glow(TPt centre, double rx, double ry, TPt highlight, uint32_t a, uint32_t b,
            int bands = 10);

  void Save(const std::filesystem::path& file);

private:
  void Outline(const TPath& path);

  dtp::TMetafileBuilder m_B;
  uint32_t m_Brush = 0, m_Pen = 0;
  bool m_HasBrush = false, m_HasPen = false;
};

} // namespace clipart
