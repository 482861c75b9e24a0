// What the document does with the user's mouse: hit tests, selection by click and band,
// moving, resizing and turning the selection, and inserting a prepared shape by mouse.
#include <algorithm>
#include <cmath>

#include "engine/model/document.h"
#include "engine/model/handles.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "platform/canvas/canvas.h"
#include "platform/core/numeric.h"

namespace dtp {

namespace {

// The move start threshold: squared pixels.
constexpr float kDragStartDistance2 = 10;

// Orders the two corners so Left ≤ Right and Top ≤ Bottom whatever way the drag went, rounding
// each to a pixel; e.g. a = (30, 10), b = (12, 40) gives (12, 10, 30, 40).
TRect NormalRect(TFloatPoint a, TFloatPoint b) {
  return {RoundToPixel(std::min(a.X, b.X)), RoundToPixel(std::min(a.Y, b.Y)),
          RoundToPixel(std::max(a.X, b.X)), RoundToPixel(std::max(a.Y, b.Y))};
}

// All four edges count as inside, so a point lying exactly on Right or Bottom is in the rectangle.
bool InRect(const TRect& r, TFloatPoint p) {
  return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

// The cross product of o→a and o→b, worked out in double. Its sign tells which side of the line
// through o and a the point b lies on, and it is zero when the three points are on one line.
double Cross(TFloatPoint o, TFloatPoint a, TFloatPoint b) {
  return double(a.X - o.X) * (b.Y - o.Y) - double(a.Y - o.Y) * (b.X - o.X);
}

// A crossing needs each segment's ends on opposite sides of the other segment's line. A zero cross
// product is grouped with the negative side.
bool SegmentsCross(TFloatPoint a, TFloatPoint b, TFloatPoint c, TFloatPoint d) {
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Whether a shape's outline and a pixel rectangle share any point.
bool RegionMeetsRect(const TPolygonRegion& region, const TRect& r) {
  // An empty outline meets nothing.
  if (region.Empty()) return false;
  // First test: an outline vertex lies inside the rectangle.
  for (const TFloatPoint& p : region.Points)
    if (InRect(r, p)) return true;
  // Second test: a rectangle corner lies inside the outline, which covers a rectangle lying wholly
  // within the shape.
  const TPoint corners[4] = {
      {r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
  for (const TPoint& c : corners)
    if (region.Contains(c)) return true;
  // Last test: edge crossings, for overlaps where neither figure holds a vertex of the other, e.g.
  // a thin bar laid across the band. The modulo joins the last vertex back to the first to close
  // the outline.
  const size_t n = region.Points.size();
  for (size_t i = 0; i < n; ++i) {
    const TFloatPoint a = region.Points[i], b = region.Points[(i + 1) % n];
    for (int k = 0; k < 4; ++k) {
      const TPoint c = corners[k], d = corners[(k + 1) % 4];
      if (SegmentsCross(a, b, {float(c.X), float(c.Y)}, {float(d.X), float(d.Y)})) return true;
    }
  }
  return false;
}

} // namespace

// ---------------------------------------------------------------------------------------
// helpers

bool TdtpDocument::AltDown(TShiftState shift) const {
  // Alt counts if the message's shift state has it or, when there is a host, if the host reports
  // the key as held right now.
  return (shift & ssAlt) != 0 || (Host() && Host()->IsAltDown());
}

bool TdtpDocument::SnapActive(bool alt) const {
  // Alt inverts the grid setting: with snapping on, Alt turns it off, and with snapping off, Alt
  // turns it on.
  return m_SnapToGrid != alt;
}

TFloatPoint TdtpDocument::SnapDocPoint(TFloatPoint p, bool snap) const {
  const TdtpPage* page = CurrentPage();
  // With no snapping or no current page, the point comes back unchanged.
  if (!snap || !page) return p;
  const TFloatPoint origin{page->DocLeft(), page->DocTop()};
  // The page snaps in its own coordinates, so the point is moved by the page origin before
  // snapping and moved back afterwards.
  const TFloatPoint s = page->SnapPoint({p.X - origin.X, p.Y - origin.Y});
  return {s.X + origin.X, s.Y + origin.Y};
}

void TdtpDocument::RepaintRect(const TRect& r) {
  if (!Host()) return;
  // A pixel of slack so that outline pens of any rounding are covered; the host is only
  // asked for what lies inside its client area.
  const TPoint client = Host()->ClientSize();
  // Example: r = (-5, 10, 50, 60) in a 40×100 client area gives (0, 8, 40, 63). A rectangle that
  // clips to nothing is not sent to the host.
  const TRect clipped{std::max(0, r.Left - 2), std::max(0, r.Top - 2),
                      std::min(client.X, r.Right + 3), std::min(client.Y, r.Bottom + 3)};
  if (clipped.Left < clipped.Right && clipped.Top < clipped.Bottom) Host()->Repaint(clipped);
}

// ---------------------------------------------------------------------------------------
// hit tests and cursors

int TdtpDocument::HitTest(TPoint p, TdtpShape*& shape) {
  // The out parameter is cleared first, so callers see nullptr whenever the result is hkNone.
  shape = nullptr;
  if (m_ReadOnly || !CurrentPage()) return hkNone;
  // First pass: the handles of selected shapes, topmost (highest index) first. Handles are tested
  // before any body, so a handle lying over another shape's body still wins.
  for (int i = ShapeCount() - 1; i >= 0; --i) {
    TdtpShape* s = Shapes(i);
    if (!s->Selected()) continue;
    // Handle positions are laid out again before they are tested.
    s->UpdateHandles();
    const THandleKind code = s->HitTestHandle(p);
    if (code != hkNone) {
      shape = s;
      return code;
    }
  }
  // Second pass: the body of any visible, selectable shape, topmost first.
  for (int i = ShapeCount() - 1; i >= 0; --i) {
    TdtpShape* s = Shapes(i);
    if (s->Visible() && s->AllowSelect() && s->HitTest(p)) {
      shape = s;
      return hkBody;
    }
  }
  return hkNone;
}

int TdtpDocument::HandleCursor(const TdtpShape* shape, int code) const {
  // Any code outside the range hkTopLeft … hkTop, or a missing shape, gets the control's own
  // cursor.
  if (!shape || code < hkTopLeft || code > hkTop) return m_ControlCursor;
  // Eighths of a turn, kept in 0 … 7 for shapes turned clockwise (negative angles) too.
  const int64_t steps = Round(double(shape->DocAngle()) + 22.5) / 45;
  const int k = static_cast<int>(((steps % 8) + 8) % 8);
  // The handle's code is moved k places through the eight codes, wrapping around, and the cursor
  // is chosen for the code it lands on.
  const int turned = (code - hkTopLeft + k) % 8 + hkTopLeft;
  switch (turned) {
  case hkTopLeft:
  case hkBottomRight:
    return crSizeNWSE;
  case hkLeft:
  case hkRight:
    return crSizeWE;
  case hkBottomLeft:
  case hkTopRight:
    return crSizeNESW;
  default:
    return crSizeNS;
  }
}

// ---------------------------------------------------------------------------------------
// the state setter and the outlines

void TdtpDocument::SetDragState(TDragState value) {
  // Leaving a state first clears what that state left on screen or held: the hint, a move outline
  // (erased without applying it), the band, or the prepared shape.
  if (value == m_DragState) return;
  HideShapeHint();
  if (m_DragState == dsMoving) EndMove(false);
  if (m_DragState == dsRubberBand && m_BandShown) {
    m_BandShown = false;
    RepaintRect(BandRect());
  }
  if (m_DragState == dsInserting) CancelInsertion();
  m_DragState = value;
}

void TdtpDocument::DrawMoveOutline(TFloatPoint delta) {
  // The previous outline's area is repainted before the new preview is set up.
  EraseMoveOutline();
  // The Alt state is stored so that PaintDragOutlines repeats exactly this preview.
  m_OutlineAlt = AltDown(m_LastShift);
  for (TdtpShape* s : Selection()) {
    s->DragPreview(delta, THandleKind(m_HitCode), m_OutlineAlt);
    RepaintRect(s->GetScreenBounds());
    // The bounds start inverted, so a shape with no handles leaves lo.X > hi.X and adds no
    // repaint.
    TFloatPoint lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const TdtpHandle& h : s->HandlePainter()->Handles()) {
      const TFloatPoint p = s->LocalToScreen(h.DragPosition);
      lo = {std::min(lo.X, p.X), std::min(lo.Y, p.Y)};
      hi = {std::max(hi.X, p.X), std::max(hi.Y, p.Y)};
    }
    if (lo.X <= hi.X) RepaintRect(NormalRect(lo, hi));
  }
  m_OutlineShown = true;
}

void TdtpDocument::EraseMoveOutline() {
  // Clearing the flag stops PaintDragOutlines from drawing the outline again.
  if (!m_OutlineShown) return;
  m_OutlineShown = false;
  for (TdtpShape* s : Selection()) RepaintRect(s->GetScreenBounds());
}

void TdtpDocument::EndMove(bool commit) {
  // Only a commit during an actual move applies the drag, with every selected shape in one undo
  // step. EndMove(false) only erases the outline.
  if (commit && m_DragState == dsMoving) {
    TUndoGuard undo(*this);
    for (TdtpShape* s : Selection()) s->ApplyDrag();
  }
  EraseMoveOutline();
}

TRect TdtpDocument::BandRect() const {
  // The band runs from the press point to the press point plus the drag, so normalising lets it be
  // dragged in any direction.
  return NormalRect(DocToScreen(m_DragStart),
                    DocToScreen({m_DragStart.X + m_DragDelta.X, m_DragStart.Y + m_DragDelta.Y}));
}

void TdtpDocument::DrawBand() {
  m_BandShown = true;
  RepaintRect(BandRect());
}

void TdtpDocument::PaintHandles(TCanvas& canvas) {
  if (m_ReadOnly) return;
  for (TdtpShape* s : Selection())
    if (s->AllowSelect()) s->PaintSelection(canvas);
  // The shape being edited shows its handles even when it is not selected.
  if (m_DragState == dsEditing && m_EditShape && !m_EditShape->Selected())
    m_EditShape->PaintSelection(canvas);
}

void TdtpDocument::PaintDragOutlines(TCanvas& canvas) {
  if (m_ReadOnly) return;
  if (m_DragState == dsMoving && m_OutlineShown) {
    for (TdtpShape* s : Selection()) {
      // Painting the handles laid them out afresh; preview the drag again.
      s->DragPreview(m_DragDelta, THandleKind(m_HitCode), m_OutlineAlt);
      s->HandlePainter()->DrawDragOutline(canvas);
    }
  } else if (m_DragState == dsRubberBand && m_BandShown) {
    const TRect r = BandRect();
    // The band is drawn with an XOR dotted pen; black is swapped for white there too.
    canvas.Pen = {m_HandleEdgeColor == clBlack ? clWhite : m_HandleEdgeColor, 1, psDot, pmXor};
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
  } else if (m_DragState == dsInserting && m_InsertionShown && m_PreparedShape) {
    // Each kind draws its own insertion outline (a line its diagonal); black would vanish
    // under XOR, so it inverts instead.
    m_PreparedShape->DrawDragRect(canvas, InsertionRect(),
                                  m_HandleEdgeColor == clBlack ? clWhite : m_HandleEdgeColor);
  }
}

// ---------------------------------------------------------------------------------------
// mouse insertion

void TdtpDocument::InsertTextByMouse(std::unique_ptr<TdtpShape> shape) {
  // Any open edit is ended and committed before a new shape is armed.
  CheckBusy();
  EndEdit(true);
  if (m_DragState == dsInsertArmed || m_DragState == dsInserting) {
    // The state is set to idle by hand first. Otherwise the SetDragState(dsInsertArmed) below
    // would start from dsInserting and cancel the new prepared shape instead of the old one.
    m_DragState = dsIdle;
    CancelInsertion();
  }
  // A null shape only cancels any pending insertion and leaves the document idle.
  if (!shape) return;
  m_PreparedShape = std::move(shape);
  ClearSelection();
  SetDragState(dsInsertArmed);
  m_PreparedIsText = true;
  // Positions snap as they do for a corner drag.
  m_HitCode = hkBottomRight;
}

void TdtpDocument::InsertShapeByMouse(std::unique_ptr<TdtpShape> shape) {
  InsertTextByMouse(std::move(shape));
  // With the text flag cleared, MouseUp commits the shape only after a drag of nonzero size.
  m_PreparedIsText = false;
}

TRect TdtpDocument::InsertionRect() const {
  if (!m_PreparedShape) return {};
  const TFloatPoint a = DocToScreen(m_DragStart);
  const TFloatPoint b = DocToScreen({m_DragStart.X + m_DragDelta.X, m_DragStart.Y + m_DragDelta.Y});
  float w = b.X - a.X, h = b.Y - a.Y;
  const float sw = m_PreparedShape->DocWidth(), sh = m_PreparedShape->DocHeight();
  // With aspect kept, the smaller of the two scale ratios sets both sides, and each side keeps its
  // drag direction. Example: a 100×50 shape dragged by (80, -60) gives q = min(1.2, 0.8) = 0.8, so
  // the rectangle is 80×40 and grows upward.
  if (m_PreparedShape->PreserveAspect() && sw > 0 && sh > 0) {
    const float q = std::min(std::fabs(h) / sh, std::fabs(w) / sw);
    w = std::copysign(static_cast<float>(Round(q * sw)), w);
    h = std::copysign(static_cast<float>(Round(q * sh)), h);
  }
  return NormalRect(a, {a.X + w, a.Y + h});
}

void TdtpDocument::DrawInsertion(TFloatPoint delta) {
  // The old rectangle is repainted while m_DragDelta still holds the old drag, and the new one
  // after it changes; the reverse order would leave the old outline on screen.
  if (m_InsertionShown) RepaintRect(InsertionRect());
  m_DragDelta = delta;
  m_InsertionShown = true;
  RepaintRect(InsertionRect());
}

void TdtpDocument::CommitInsertion() {
  if (m_InsertionShown) RepaintRect(InsertionRect());
  m_InsertionShown = false;
  // The state becomes idle before the early exit, so a failed commit does not leave the insertion
  // pending.
  m_DragState = dsIdle;
  TdtpPage* page = CurrentPage();
  if (!page || !m_PreparedShape) {
    CancelInsertion();
    return;
  }
  // The press point is converted to page coordinates, because the shape's bounds are given
  // relative to the page.
  const TFloatPoint a{m_DragStart.X - page->DocLeft(), m_DragStart.Y - page->DocTop()};
  // A click with no drag places the shape at its own size, with its top-left corner at the press
  // point.
  const bool still = m_DragDelta.X == 0 && m_DragDelta.Y == 0;
  const TFloatPoint b =
      still ? TFloatPoint{a.X + m_PreparedShape->DocWidth(), a.Y + m_PreparedShape->DocHeight()}
            : TFloatPoint{a.X + m_DragDelta.X, a.Y + m_DragDelta.Y};
  m_PreparedShape->SetBoundsFromRect({a.X, a.Y, b.X, b.Y});
  // The raw pointer is taken before ownership moves to the page through AddShape.
  TdtpShape* shape = m_PreparedShape.get();
  AddShape(std::move(m_PreparedShape));
  if (!still) {
    // Part of the insertion's one undo step.
    TDisableUndoGuard quiet(*this);
    shape->FitToInsertedRect({a.X, a.Y, b.X, b.Y});
  }
  if (OnShapeInsertClosed) OnShapeInsertClosed(this, shape);
  shape->Repaint();
  {
    // The focus change is made inside an update guard, so its notification is deferred until the
    // selection is complete.
    TUpdateGuard update(*this);
    ClearSelection();
    shape->SetSelected(true);
    SetFocusShape(shape);
  }
  // Strokes are drawn into a new freehand shape right away.
  if (shape->ClassName() == "TdtpFreehandShape") EditShape(shape);
}

void TdtpDocument::CancelInsertion() {
  if (m_InsertionShown) RepaintRect(InsertionRect());
  m_InsertionShown = false;
  // The callbacks fire only while a shape is prepared, so a second call reports nothing.
  if (!m_PreparedShape) return;
  if (OnShapeInsertClosed) OnShapeInsertClosed(this, nullptr);
  // OnShapeDestroy runs before the reset, so its handler still sees a live shape.
  if (OnShapeDestroy) OnShapeDestroy(this, m_PreparedShape.get());
  m_PreparedShape.reset();
}

// ---------------------------------------------------------------------------------------
// mouse messages

void TdtpDocument::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Any button other than left or right counts as middle. Handlers receive only Shift and Ctrl
  // plus the button's own flag.
  const TShiftState flag = button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
  const TShiftState state = TShiftState((shift & (ssShift | ssCtrl)) | flag);
  // Held buttons are tracked here because MouseMove may get a shift state without them.
  m_MouseButtons = TShiftState(m_MouseButtons | flag);
  if (button != mbLeft) {
    if (OnMouseDown) OnMouseDown(this, button, state, x, y);
    return;
  }
  m_DoubleClicked = false;
  m_MousePos = {x, y};
  if (Host()) Host()->TakeFocus();
  if (OnMouseDown) OnMouseDown(this, button, state, x, y);
  // A press during an insertion that is already being dragged is reported to the handler but does
  // nothing else.
  if (m_DragState == dsInserting) return;
  const TFloatPoint p = ScreenToDoc({float(x), float(y)});
  m_DragDelta = {0, 0};
  // The start point snaps by default. The band and rotation paths below replace it with the
  // unsnapped point.
  m_DragStart = SnapDocPoint(p, SnapActive(AltDown(shift)));
  if (m_DragState == dsEditing && m_EditShape) {
    m_EditShape->EditMouseDown(button, shift, x, y);
    return;
  }
  if (m_DragState == dsInsertArmed) {
    // A text is placed by a click (at its own size) or by dragging out its rectangle; its
    // release decides which.
    DrawInsertion({0, 0});
    m_DragState = dsInserting;
    return;
  }
  if (m_Mode != vmEdit) return;
  // In Ctrl mode, Ctrl starts a band anywhere, even over a shape.
  if ((shift & ssCtrl) && m_MultiSelectMethod == msmCtrl) {
    SetDragState(dsRubberBand);
    m_DragStart = p;
    DrawBand();
    return;
  }
  TdtpShape* hit = nullptr;
  m_HitCode = HitTest({x, y}, hit);
  m_HitShape = hit;
  if (hit) {
    // Ctrl adds or removes as Shift does where it does not draw a band.
    if ((shift & ssShift) || ((shift & ssCtrl) && m_MultiSelectMethod == msmSimple)) {
      ToggleSelection(hit);
    } else if (m_HitCode != hkBody || !hit->Selected()) {
      TUpdateGuard update(*this);
      ClearSelection();
      SetFocusShape(hit);
      hit->SetSelected(true);
    }
  }
  if (m_HitCode >= hkTopLeft && m_HitCode <= hkTop) {
    ApplyCursor(HandleCursor(hit, m_HitCode));
  } else if (m_HitCode == hkRotate) {
    m_DragStart = p;
    ApplyCursor(crRotation);
  } else if (m_HitCode == hkPoint) {
    ApplyCursor(crSizeAll);
  } else if (m_HitCode == hkNone) {
    // In simple mode, empty space starts a band and the selection is replaced when the band is
    // released. In the other mode the selection is cleared at once.
    if (m_MultiSelectMethod == msmSimple) {
      SetDragState(dsRubberBand);
      m_DragStart = p;
      DrawBand();
    } else {
      ClearSelection();
    }
    SetFocusShape(nullptr);
    ApplyCursor(m_ControlCursor);
  } else {
    ApplyCursor(m_ControlCursor);
  }
}

void TdtpDocument::MouseMove(TShiftState shift, int x, int y) {
  // The left button counts as held if either the message or the tracked button state says so.
  const bool left = (shift & ssLeft) || (m_MouseButtons & ssLeft);
  const bool right = (shift & ssRight) || (m_MouseButtons & ssRight);
  m_MousePos = {x, y};
  m_LastShift = shift;
  if (m_HotzoneScrolling != hzsNoScroll) HotzonePointerMoved({x, y});
  SetRulerHairLines({x, y});
  if (m_DragState == dsEditing && m_EditShape) {
    m_EditShape->EditMouseMove(shift, x, y);
    return;
  }
  if (m_DragState == dsInsertArmed) {
    if (!left && m_PreparedShape) ApplyCursor(m_PreparedShape->InsertCursor());
    return;
  }
  // Only left-button drags of the body, resize handles or a point snap to the grid. Rotation does
  // not snap.
  const bool snapping =
      left && ((m_HitCode >= hkBody && m_HitCode <= hkTop) || m_HitCode == hkPoint);
  const TFloatPoint c =
      SnapDocPoint(ScreenToDoc({float(x), float(y)}), snapping && SnapActive(AltDown(shift)));
  TFloatPoint d{c.X - m_DragStart.X, c.Y - m_DragStart.Y};
  // Shift keeps a body drag on its main axis; e.g. d = (5, -7) becomes (0, -7). When both parts
  // are equal, X is zeroed.
  if ((shift & ssShift) && m_HitCode == hkBody) {
    if (std::fabs(d.X) > std::fabs(d.Y))
      d.Y = 0;
    else
      d.X = 0;
  }
  // The start of a move is judged by the pointer; the guides only place what moves.
  const TFloatPoint pointer = d;
  if (left && m_HitCode == hkBody && OnGuideMove &&
      (m_DragState == dsIdle || m_DragState == dsMoving)) {
    const TFloatPoint guided = OnGuideMove(this, d, AltDown(shift));
    // Shift keeps the move on its one axis.
    const bool one = (shift & ssShift) != 0;
    // The guide callback may move the delta, but a part that Shift zeroed stays zero.
    d = {one && d.X == 0 ? 0.0f : guided.X, one && d.Y == 0 ? 0.0f : guided.Y};
  }
  const bool changed = d.X != m_DragDelta.X || d.Y != m_DragDelta.Y;
  const TFloatPoint previous = m_DragDelta;

  if (m_DragState == dsInserting) {
    if (changed) DrawInsertion(d);
    if (m_PreparedShape) ApplyCursor(m_PreparedShape->InsertCursor());
    return;
  }
  if (m_DragState == dsRubberBand) {
    ApplyCursor(m_ControlCursor);
    if (changed) {
      const TRect old = BandRect();
      m_DragDelta = d;
      RepaintRect(UnionRect(old, BandRect()));
    }
    return;
  }
  // Every state past this point keeps the new delta, even when no button is held.
  m_DragDelta = d;
  if (!left) {
    // With no left button there is no drag, so the press target is forgotten and the pointer only
    // sets the hover cursor and hint.
    m_HitShape = nullptr;
    if (right) return;
    TdtpShape* over = nullptr;
    const int code = HitTest({x, y}, over);
    if (code == hkBody)
      ApplyCursor(crHandPoint);
    else if (code >= hkTopLeft && code <= hkTop)
      ApplyCursor(HandleCursor(over, code));
    else if (code == hkRotate)
      ApplyCursor(crRotation);
    else if (code == hkPoint)
      ApplyCursor(crSizeAll);
    else
      ApplyCursor(m_ControlCursor);
    if (code == hkBody && over) {
      // The shape whose hint is pending or shown keeps it; moving on to another hinted
      // shape shows its hint after the short pause.
      if (over != m_HintShape)
        ShowShapeHint({x, y}, over, m_HintShape ? m_HintShortPause : m_HintPause);
    } else if (m_HintShape) {
      HideShapeHint();
    }
    return;
  }
  if (m_DragState == dsIdle && m_HitCode != hkNone) {
    // The unguided pointer delta is converted to pixels with m_ScreenDpm, so a guide snap alone
    // cannot start a move. Example: px = 3, py = 1 gives 10, which is not above the threshold; px
    // = 3, py = 2 gives 13, which starts the move.
    const float px = pointer.X * m_ScreenDpm, py = pointer.Y * m_ScreenDpm;
    if (px * px + py * py > kDragStartDistance2) {
      // Dragging a handle gives focus to that handle's shape.
      if (m_HitCode != hkBody && m_HitShape) SetFocusShape(m_HitShape);
      const auto sel = Selection();
      const bool fixed =
          std::any_of(sel.begin(), sel.end(), [](const TdtpShape* s) { return !s->AllowMove(); });
      // If any selected shape may not move, a body drag is dropped for the rest of this press by
      // clearing the hit code. Handle drags still go ahead.
      if (m_HitCode == hkBody && fixed) {
        m_HitCode = hkNone;
      } else {
        m_DragState = dsMoving;
        // The first outline is drawn at the delta from before this message; the changed check
        // below then redraws it at d.
        DrawMoveOutline(previous);
        if (m_HitCode == hkBody) ApplyCursor(crSizeAll);
      }
    }
  }
  if (m_DragState == dsMoving) {
    if (m_HitCode == hkBody && Host()) {
      const TPoint client = Host()->ClientSize();
      if (x < 0 || y < 0 || x >= client.X || y >= client.Y) {
        // Shapes dragged out of the window go to other controls as a platform drag.
        SetDragState(dsIdle);
        Host()->StartDrag();
        return;
      }
    }
    // The copy cursor shows that releasing with Ctrl will copy the shapes instead of moving them.
    if (m_HitCode == hkBody) ApplyCursor((shift & ssCtrl) ? crSizeCopy : crSizeAll);
    if (changed) DrawMoveOutline(d);
  }
}

void TdtpDocument::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TShiftState flag = button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
  const TShiftState state = TShiftState((shift & (ssShift | ssCtrl)) | flag);
  // The button's flag is cleared from the tracked state for every button, before the button is
  // checked.
  m_MouseButtons = TShiftState(m_MouseButtons & ~flag);
  if (button != mbLeft) {
    if (OnMouseUp) OnMouseUp(this, button, state, x, y);
    return;
  }
  // The release is reported also when acting on it fails.
  struct TFire {
    TdtpDocument* doc;
    TMouseButton button;
    TShiftState state;
    int x, y;
    ~TFire() {
      if (doc->OnMouseUp) doc->OnMouseUp(doc, button, state, x, y);
    }
  } fire{this, button, state, x, y};

  if (m_DoubleClicked) {
    // The release that ends a double-click commits nothing.
    m_DoubleClicked = false;
    // A move begun during the double-click is dropped without being applied.
    if (m_DragState == dsMoving) SetDragState(dsIdle);
    return;
  }
  if (m_DragState == dsEditing && m_EditShape) m_EditShape->EditMouseUp(button, shift, x, y);
  if (m_DragState == dsMoving) {
    // A Ctrl release copies the selection through XML, pastes it, and shifts whatever is selected
    // after the paste by the drag. The originals are not moved, and the copy is one undo step.
    if (m_HitCode == hkBody && (shift & ssCtrl)) {
      EraseMoveOutline();
      m_DragState = dsIdle;
      TUndoGuard undo(*this);
      const std::string copies = SelectionToXml();
      ClearSelection();
      PasteFromXml(copies);
      for (TdtpShape* s : Selection())
        s->SetPosition(s->DocLeft() + m_DragDelta.X, s->DocTop() + m_DragDelta.Y);
    } else {
      EndMove(true);
      m_DragState = dsIdle;
    }
    if (TdtpShape* focused = FocusedShape()) ShapeChanged(focused);
  } else if (m_DragState == dsRubberBand) {
    // A band replaces the selection rather than adding to it. The rectangle is read before the
    // state changes.
    ClearSelection();
    const TRect band = BandRect();
    SetDragState(dsIdle);
    // A band with no width or no height, such as a plain click, selects nothing.
    if (m_DragDelta.X * m_DragDelta.Y != 0) {
      TUpdateGuard update(*this);
      TdtpShape* first = nullptr;
      // Shapes are scanned from the bottom up, so the lowest shape the band meets gets the focus.
      for (int i = 0; i < ShapeCount(); ++i) {
        TdtpShape* s = Shapes(i);
        if (!s->Visible() || !s->AllowSelect()) continue;
        if (!RegionMeetsRect(s->GetScreenRegion(), band)) continue;
        s->SetSelected(true);
        if (!first) first = s;
      }
      if (first) SetFocusShape(first);
    }
  } else if (m_DragState == dsInserting) {
    if (m_PreparedIsText) {
      // A hand's tremble during the click is no rectangle.
      const float px = m_DragDelta.X * m_ScreenDpm, py = m_DragDelta.Y * m_ScreenDpm;
      // A drag of up to the move threshold counts as a click, so the text is placed at its own
      // size.
      if (px * px + py * py <= kDragStartDistance2) m_DragDelta = {0, 0};
      CommitInsertion();
    } else if (m_DragDelta.X != 0 || m_DragDelta.Y != 0) {
      CommitInsertion();
    }
  }
}

void TdtpDocument::DblClick() {
  // The flag tells the following MouseUp to commit nothing.
  m_DoubleClicked = true;
  if (m_DragState == dsEditing && m_EditShape) {
    m_EditShape->EditDblClick();
    return;
  }
  TdtpShape* found = nullptr;
  // The search uses the last pointer position and stops at the topmost top-level shape whose deep
  // hit test finds a shape.
  for (int i = ShapeCount() - 1; i >= 0 && !found; --i) {
    TdtpShape* deepest = nullptr;
    if (Shapes(i)->HitTestDeep(m_MousePos, deepest) && deepest) found = deepest;
  }
  if (!found) return;
  // In read-only mode, or when the shape does not allow editing, the shape handles the
  // double-click itself; otherwise editing starts.
  if (m_ReadOnly || !found->AllowEdit())
    found->DblClick();
  else
    EditShape(found);
}

} // namespace dtp
