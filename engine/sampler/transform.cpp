/*
 * Implements the transform family. The base class maps arrays of points through the virtual
 * Transform. The affine kind keeps one TAffineMatrix. Translate, Scale and Rotate change that
 * matrix by composing an elementary matrix after it through Multiply, and Invert replaces it in
 * place.
 */
#include "engine/sampler/transform.h"

#include <cmath>

#include "platform/core/numeric.h"

namespace dtp {

void TdtpTransform::Assign(const TdtpTransform& /*source*/) {}

void TdtpTransform::TransformPoints(TFloatPoint* points, int count) const {
  // Points are mapped in place; Transform takes src by value, so src and dst may be the same
  // point.
  for (int i = 0; i < count; ++i) Transform(points[i], points[i]);
}

void TdtpAffineTransform::Assign(const TdtpTransform& source) {
  TdtpTransform::Assign(source);
  // A non-affine source leaves the matrix as it was.
  if (const auto* a = dynamic_cast<const TdtpAffineTransform*>(&source)) m_Matrix = a->m_Matrix;
}

void TdtpAffineTransform::Invert() {
  TAffineMatrix& m = m_Matrix;
  const double det = m.m00 * m.m11 - m.m01 * m.m10;
  if (det == 0 || !std::isfinite(det)) return;
  const double k = 1.0 / det;
  // A translation by (3, 4) has det = 1 and gives m20 = −3, m21 = −4.
  const TAffineMatrix r{k * m.m11,
                        -k * m.m01,
                        -k * m.m10,
                        k * m.m00,
                        k * (m.m21 * m.m10 - m.m20 * m.m11),
                        k * (m.m20 * m.m01 - m.m21 * m.m00)};
  m = r;
}

TFloatPoint ApplyMatrix(const TAffineMatrix& m, TFloatPoint p) {
  const double x = p.X, y = p.Y;
  return {static_cast<float>(m.m00 * x + m.m10 * y + m.m20),
          static_cast<float>(m.m01 * x + m.m11 * y + m.m21)};
}

void TdtpAffineTransform::Transform(TFloatPoint src, TFloatPoint& dst) const {
  dst = ApplyMatrix(m_Matrix, src);
}

void TdtpAffineTransform::Translate(double dx, double dy) {
  TAffineMatrix e;
  e.m20 = dx;
  e.m21 = dy;
  // Multiply builds its result in a temporary, so m_Matrix may be passed as both b and c.
  Multiply(e, m_Matrix, m_Matrix);
}

void TdtpAffineTransform::Scale(double sx, double sy) {
  TAffineMatrix e;
  e.m00 = sx;
  e.m11 = sy;
  Multiply(e, m_Matrix, m_Matrix);
}

void TdtpAffineTransform::Rotate(double angle, double cx, double cy) {
  const bool centred = cx != 0 || cy != 0;
  // Moves the centre to the origin, rotates, and moves it back; for a centre at the origin both
  // moves are skipped.
  if (centred) Translate(-cx, -cy);
  const double a = DegToRad(angle);
  TAffineMatrix e;
  e.m00 = std::cos(a);
  e.m01 = std::sin(a);
  e.m10 = -std::sin(a);
  // At 90 degrees the point (1, 0) maps to about (0, 1).
  e.m11 = std::cos(a);
  Multiply(e, m_Matrix, m_Matrix);
  if (centred) Translate(cx, cy);
}

void Multiply(const TAffineMatrix& a, const TAffineMatrix& b, TAffineMatrix& c) {
  const TAffineMatrix r{
      a.m00 * b.m00 + a.m10 * b.m01,         a.m01 * b.m00 + a.m11 * b.m01,
      a.m00 * b.m10 + a.m10 * b.m11,         a.m01 * b.m10 + a.m11 * b.m11,
      a.m00 * b.m20 + a.m10 * b.m21 + a.m20, a.m01 * b.m20 + a.m11 * b.m21 + a.m21};
  c = r;
}

TFloatPoint TransformPoint(const TdtpTransform* transform, TFloatPoint p) {
  if (!transform) return {0, 0};
  TFloatPoint out;
  transform->Transform(p, out);
  return out;
}

} // namespace dtp
