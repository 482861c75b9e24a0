/*
 * Selection is not stored as a list: it is found each time by scanning the current page's shapes
 * for their Selected flag, so it comes back in z-order from the bottom up, and every count or
 * index query scans again. Focus is kept as a pointer that FocusedShape checks against the current
 * page; while an update guard is open, SetFocusShape only marks the notification as pending. Each
 * alignment passes AlignEdges a lambda that reduces the selection to one value and a lambda that
 * applies it, all in one undo step. The z-order methods move selected shapes and keep their
 * selected state.
 */
#include "engine/model/document.h"

#include <algorithm>
#include <cmath>

#include "engine/model/handles.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "platform/core/errors.h"
#include "platform/host/host.h"

namespace dtp {

// ---------------------------------------------------------------------------------------
// selection

std::vector<TdtpShape*> TdtpDocument::Selection() const {
  std::vector<TdtpShape*> out;
  for (int i = 0; i < ShapeCount(); ++i)
    if (Shapes(i)->Selected()) out.push_back(Shapes(i));
  return out;
}

int TdtpDocument::SelectedCount() const {
  return static_cast<int>(Selection().size());
}

TdtpShape* TdtpDocument::SelectedShapes(int n) const {
  const auto sel = Selection();
  // An index out of range gives nullptr.
  if (n < 0 || n >= static_cast<int>(sel.size())) return nullptr;
  return sel[static_cast<size_t>(n)];
}

void TdtpDocument::ClearSelection() {
  TUpdateGuard update(*this);
  for (int i = 0; i < ShapeCount(); ++i) Shapes(i)->SetSelected(false);
}

void TdtpDocument::ToggleSelection(TdtpShape* shape) {
  if (!shape) return;
  shape->SetSelected(!shape->Selected());
  // A toggle gives focus only to a shape that ends up selected.
  if (shape->Selected()) SetFocusShape(shape);
}

TdtpShape* TdtpDocument::FocusedShape() const {
  if (!m_FocusedShape || !CurrentPage()) return nullptr;
  // A focused shape that is no longer on the current page reads as nullptr.
  return CurrentPage()->IndexOfShape(m_FocusedShape) >= 0 ? m_FocusedShape : nullptr;
}

void TdtpDocument::SetFocusShape(TdtpShape* shape) {
  if (shape == m_FocusedShape) return;
  m_FocusedShape = shape;
  if (m_UpdateCount > 0) {
    // The notification is left to be sent once the update count drops back to zero.
    m_PendingFocusShape = true;
    return;
  }
  if (OnFocusShape) OnFocusShape(this, FocusedShape());
}

// ---------------------------------------------------------------------------------------
// alignment and z-order

template <class Edge, class Target> void TdtpDocument::AlignEdges(Edge edge, Target target) {
  CheckBusy();
  TUndoGuard undo(*this);
  const auto sel = Selection();
  // An empty selection returns without changes, though the undo guard is already open.
  if (sel.empty()) return;
  const float value = edge(sel);
  for (TdtpShape* s : sel) target(s, value);
}

void TdtpDocument::AlignLefts() {
  AlignEdges(
      [this](const std::vector<TdtpShape*>& sel) {
        float l = PageWidth();
        for (auto* s : sel) l = std::min(l, s->BoxLeft());
        return l;
      },
      [](TdtpShape* s, float v) { s->SetBoxLeft(v); });
}

void TdtpDocument::AlignTops() {
  AlignEdges(
      [this](const std::vector<TdtpShape*>& sel) {
        float t = PageHeight();
        for (auto* s : sel) t = std::min(t, s->BoxTop());
        return t;
      },
      [](TdtpShape* s, float v) { s->SetBoxTop(v); });
}

void TdtpDocument::AlignRights() {
  AlignEdges(
      [](const std::vector<TdtpShape*>& sel) {
        float r = 0;
        for (auto* s : sel) r = std::max(r, s->BoxRight());
        return r;
      },
      [](TdtpShape* s, float v) { s->SetBoxRight(v); });
}

void TdtpDocument::AlignBottoms() {
  AlignEdges(
      [](const std::vector<TdtpShape*>& sel) {
        float b = 0;
        for (auto* s : sel) b = std::max(b, s->BoxBottom());
        return b;
      },
      [](TdtpShape* s, float v) { s->SetBoxBottom(v); });
}

void TdtpDocument::CenterHorizontally() {
  AlignEdges(
      [this](const std::vector<TdtpShape*>& sel) {
        // Example: boxes spanning 10…30 and 50…90 give a centre of 50, so the first box, 20 wide,
        // gets its left edge at 40.
        float l = PageWidth(), r = 0;
        for (auto* s : sel) {
          l = std::min(l, s->BoxLeft());
          r = std::max(r, s->BoxRight());
        }
        return (l + r) / 2;
      },
      [](TdtpShape* s, float c) { s->SetBoxLeft(c - (s->BoxRight() - s->BoxLeft()) / 2); });
}

void TdtpDocument::CenterVertically() {
  AlignEdges(
      [this](const std::vector<TdtpShape*>& sel) {
        float t = PageHeight(), b = 0;
        for (auto* s : sel) {
          t = std::min(t, s->BoxTop());
          b = std::max(b, s->BoxBottom());
        }
        return (t + b) / 2;
      },
      [](TdtpShape* s, float c) { s->SetBoxTop(c - (s->BoxBottom() - s->BoxTop()) / 2); });
}

void TdtpDocument::SendBackward() {
  CheckBusy();
  // Each selected shape lying just above an unselected one swaps one step down, and a run of
  // selected shapes moves down together. Example: [A, B*, C*] becomes [B*, A, C*] and then [B*,
  // C*, A].
  for (int i = 1; i < ShapeCount(); ++i)
    if (!Shapes(i - 1)->Selected() && Shapes(i)->Selected()) ExchangeShapes(i - 1, i);
}

void TdtpDocument::BringForward() {
  CheckBusy();
  // Works like SendBackward in the other direction, scanning from the top down.
  for (int i = ShapeCount() - 2; i >= 0; --i)
    if (!Shapes(i + 1)->Selected() && Shapes(i)->Selected()) ExchangeShapes(i, i + 1);
}

void TdtpDocument::SendToBack() {
  CheckBusy();
  TdtpPage* p = CurrentPage();
  if (!p) return;
  const auto sel = Selection();
  int k = 0;
  // The selection is in bottom-up order, so placing the shapes at 0, 1, 2 … keeps their order
  // among themselves. Each shape's selected state is restored after it is taken out and put back.
  for (TdtpShape* s : sel) {
    const bool selected = s->Selected();
    auto owned = p->ExtractShape(s);
    p->InsertShape(k++, std::move(owned));
    s->SetSelected(selected);
  }
  if (!sel.empty() && OnShapeListChanged) OnShapeListChanged(this);
}

void TdtpDocument::BringToFront() {
  CheckBusy();
  TdtpPage* p = CurrentPage();
  if (!p) return;
  auto sel = Selection();
  // The order is reversed so the topmost selected shape takes the last index first, which keeps
  // their order among themselves at the top.
  std::reverse(sel.begin(), sel.end());
  int k = ShapeCount() - 1;
  for (TdtpShape* s : sel) {
    const bool selected = s->Selected();
    auto owned = p->ExtractShape(s);
    p->InsertShape(k--, std::move(owned));
    s->SetSelected(selected);
  }
  if (!sel.empty() && OnShapeListChanged) OnShapeListChanged(this);
}

std::unique_ptr<TdtpHandlePainter> TdtpDocument::CreateHandlePainter(TdtpShape* shape) {
  std::unique_ptr<TdtpHandlePainter> painter;
  switch (m_HandlePainter) {
  case hpStippleHandle:
    painter = std::make_unique<TdtpHandlePainter>(shape);
    break;
  case hpW2K3Handle:
    painter = std::make_unique<TdtpW2K3HandlePainter>(shape);
    break;
  case hpCustomHandle:
    // A custom painter comes only from the callback, so with no handler the result is null.
    if (OnCreateHandlePainter) OnCreateHandlePainter(this, shape, painter);
    break;
  }
  return painter;
}

} // namespace dtp
