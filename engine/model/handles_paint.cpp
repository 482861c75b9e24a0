// Painting the selection handles of a shape and its outline while it is dragged.
#include "engine/model/document.h"
#include "engine/model/handles.h"
#include "engine/model/shape.h"
#include "platform/canvas/canvas.h"
#include "platform/core/numeric.h"

namespace dtp {

namespace {

// Fill of the W2K3 painter's rotation handle.
constexpr TColor kRotationHandleColor = 0x00FF00; // lime

} // namespace

TColor TdtpHandlePainter::HandleColor() const {
  const TdtpDocument* doc = CheckedShape().Document();
  // Without a document both handle colours are 0.
  return doc ? doc->HandleColor() : 0;
}

TColor TdtpHandlePainter::HandleEdgeColor() const {
  const TdtpDocument* doc = CheckedShape().Document();
  return doc ? doc->HandleEdgeColor() : 0;
}

TPoint TdtpHandlePainter::ScreenPoint(TFloatPoint local) const {
  const TFloatPoint p = CheckedShape().LocalToScreen(local);
  // Maps from the shape frame to client pixels, rounding each axis separately.
  return {RoundToPixel(p.X), RoundToPixel(p.Y)};
}

void TdtpHandlePainter::StrokeLines(TCanvas& canvas, bool drag) {
  const int n = static_cast<int>(m_Handles.size());
  for (const TdtpDragLine& line : m_Lines) {
    if (!(drag ? line.DrawnInDrag : line.InOutline)) continue;
    // Skips a line whose handle index is past the end of the list, since both lists can be edited
    // through the non-const accessors.
    if (line.StartHandle >= n || line.EndHandle >= n) continue;
    const TdtpHandle& a = m_Handles[static_cast<size_t>(line.StartHandle)];
    const TdtpHandle& b = m_Handles[static_cast<size_t>(line.EndHandle)];
    const TPoint p = ScreenPoint(drag ? a.DragPosition : a.Position);
    const TPoint q = ScreenPoint(drag ? b.DragPosition : b.Position);
    canvas.MoveTo(p.X, p.Y);
    canvas.LineTo(q.X, q.Y);
  }
}

void TdtpHandlePainter::DrawOutline(TCanvas& canvas) {
  // Called only for its exception, before the pen is touched.
  CheckedShape();
  // A white underlay keeps the dotted line visible on any picture.
  canvas.Pen = {clWhite, 3, psSolid, pmCopy};
  // A 3-pixel solid white pass, then a 1-pixel dotted pass in the edge colour over the same lines.
  StrokeLines(canvas, false);
  canvas.Pen = {HandleEdgeColor(), 1, psDot, pmCopy};
  StrokeLines(canvas, false);
}

void TdtpHandlePainter::DrawDragOutline(TCanvas& canvas) {
  CheckedShape();
  // XOR with black changes nothing: the default edge colour would hide the outline, so
  // black inverts instead.
  const TColor edge = HandleEdgeColor();
  canvas.Pen = {edge == clBlack ? clWhite : edge, 1, psDot, pmXor};
  StrokeLines(canvas, true);
}

void TdtpHandlePainter::DrawHandle(TCanvas& canvas, int index) {
  const TdtpShape& s = CheckedShape();
  // An out-of-range index draws nothing, but a missing shape still raises first.
  if (index < 0 || index >= static_cast<int>(m_Handles.size())) return;
  const TdtpHandle& h = m_Handles[static_cast<size_t>(index)];
  const TPoint c = ScreenPoint(h.Position);
  const int r = HandleHalfSize(index);
  canvas.Pen = {HandleEdgeColor(), 1, psSolid, pmCopy};
  canvas.Brush = {HandleColor(), bsSolid, nullptr};
  // The rotation handle depends on AllowRotate and every other handle on AllowResize. A handle
  // that fails its test keeps its place in the list but is not drawn.
  if (h.Code == hkRotate) {
    if (s.AllowRotate()) canvas.Ellipse(c.X - r, c.Y - r, c.X + r + 1, c.Y + r + 1);
  } else if (s.AllowResize()) {
    // The bounds run from c−r to c+r+1: for centre 10 and r 3, that is 7 to 14.
    canvas.Rectangle(c.X - r, c.Y - r, c.X + r + 1, c.Y + r + 1);
  }
}

void TdtpHandlePainter::Paint(TCanvas& canvas) {
  // The outline comes first, so the handles are drawn on top of it.
  DrawOutline(canvas);
  for (int i = 0; i < static_cast<int>(m_Handles.size()); ++i) DrawHandle(canvas, i);
}

void TdtpW2K3HandlePainter::DrawOutline(TCanvas& canvas) {
  CheckedShape();
  // Solid black in one pass, not dotted.
  canvas.Pen = {clBlack, 1, psSolid, pmCopy};
  StrokeLines(canvas, false);
}

void TdtpW2K3HandlePainter::DrawHandle(TCanvas& canvas, int index) {
  const TdtpShape& s = CheckedShape();
  if (index < 0 || index >= static_cast<int>(m_Handles.size())) return;
  const TdtpHandle& h = m_Handles[static_cast<size_t>(index)];
  const TPoint c = ScreenPoint(h.Position);
  const int r = HandleHalfSize(index);
  canvas.Pen = {clBlack, 1, psSolid, pmCopy};
  // Codes from hkBody to hkTop in enum order, and hkPoint, become white circles; this painter does
  // not check AllowResize.
  if ((h.Code >= hkBody && h.Code <= hkTop) || h.Code == hkPoint)
    canvas.Brush = {clWhite, bsSolid, nullptr};
  else if (h.Code == hkRotate && s.AllowRotate())
    canvas.Brush = {kRotationHandleColor, bsSolid, nullptr};
  else
    return;
  canvas.Ellipse(c.X - r, c.Y - r, c.X + r + 1, c.Y + r + 1);
}

void TdtpShape::DrawDragRect(TCanvas& canvas, const TRect& r, TColor color) {
  // With the XOR pen, drawing the same rectangle twice in the same colour restores the picture,
  // and the clear brush leaves the inside untouched. The +1 takes in r.Right and r.Bottom.
  canvas.Pen = {color, 1, psDot, pmXor};
  canvas.Brush.Style = bsClear;
  canvas.Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
}

} // namespace dtp
