/*
 * Keeps a shape's owned child list, reports changes, and marks cached pictures stale along the
 * parent chain. Adding, inserting, removing and extracting children record undo first, then attach
 * or detach document and parent, repaint, and call Changed. Changed marks the shape and its
 * ancestors modified and notifies at once, or only once the outermost BeginUpdate/EndUpdate
 * bracket closes. A zero m_CacheDpm marks a cached picture for rebuilding, and it is zeroed on
 * this shape and every ancestor. Margins are derived from the curb values, widened for mirroring,
 * flipping and grouped children.
 */
#include "engine/model/shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/model/document.h"
#include "engine/model/render.h"
#include "engine/model/shape_internal.h"
#include "platform/core/brackets.h"
#include "platform/core/errors.h"
#include "platform/core/numeric.h"
#include "platform/core/text.h"

namespace dtp {

using namespace shape_detail;

namespace {

// Brackets a shape's updates for the lifetime of a scope; the destructor may throw, so an
// unbalanced EndUpdate still raises when the scope ends.
struct TShapeUpdate {
  TdtpShape& shape;
  explicit TShapeUpdate(TdtpShape& s) : shape(s) { shape.BeginUpdate(); }
  ~TShapeUpdate() noexcept(false) {
    CloseBracket([this] { shape.EndUpdate(); });
  }
};

} // namespace

// ---------------------------------------------------------------------------------------
// construction

TdtpShape::TdtpShape() : m_Constraints(std::make_unique<TFloatSizeConstraint>()) {}

TdtpShape::~TdtpShape() {
  ForgetCache(*this);
}

// A missing node raises before any class is looked up; the class name read from the node picks the
// factory.
std::unique_ptr<TdtpShape> TdtpShape::CreateFromXml(xml::TXmlNode node) {
  if (!node) throw EDtpError("XML Node is not assigned");
  auto shape = CreateShape(node.ReadString("ClassName"));
  shape->LoadFromXml(node);
  return shape;
}

// ---------------------------------------------------------------------------------------
// children

TdtpShape* TdtpShape::Shapes(int i) const {
  if (i < 0 || i >= static_cast<int>(m_Shapes.size())) return nullptr;
  return m_Shapes[static_cast<size_t>(i)].get();
}

int TdtpShape::AddShape(std::unique_ptr<TdtpShape> child) {
  if (!child) return -1;
  // The undo record carries the index the child is about to take: with three children it records
  // 3, and 3 is returned.
  RecordIntegerUndo(ckChildAdded, "", ShapeCount());
  TdtpShape* c = child.get();
  m_Shapes.push_back(std::move(child));
  c->SetDocument(m_Document);
  c->SetParent(this);
  Invalidate();
  Changed();
  return static_cast<int>(m_Shapes.size()) - 1;
}

void TdtpShape::InsertShape(int i, std::unique_ptr<TdtpShape> child) {
  if (!child) return;
  // An index of 10 with three children becomes 3 (an append); -2 becomes 0.
  i = std::clamp(i, 0, ShapeCount());
  RecordIntegerUndo(ckChildAdded, "", i);
  TdtpShape* c = child.get();
  m_Shapes.insert(m_Shapes.begin() + i, std::move(child));
  c->SetParent(this);
  c->SetDocument(m_Document);
  Invalidate();
  Changed();
}

void TdtpShape::DeleteShape(int i) {
  if (i < 0 || i >= ShapeCount()) return;
  TdtpShape* child = m_Shapes[static_cast<size_t>(i)].get();
  // Recorded while the child is still attached, so the record can capture it whole.
  RecordShapeUndo(ckChildRemoved, child);
  Invalidate();
  // A shape cleared away while its page is read again is replaced by its stored self, which
  // names the same parts: they stay.
  if (!m_Document || !m_Document->IsLoading()) DeleteTemporaryStreams(m_Document, *child);
  // Deselected while it still has its document, so SetSelected can tell the document the selection
  // changed.
  child->SetSelected(false);
  if (m_Document) m_Document->ShapeDestroyed(child);
  child->SetParent(nullptr);
  child->SetDocument(nullptr);
  // The index may have moved if a notification handler changed the list.
  const int at = IndexOfShape(child);
  // Erasing destroys the child; the `child` pointer is not valid after this line.
  if (at >= 0) m_Shapes.erase(m_Shapes.begin() + at);
  Changed();
}

// Unlike DeleteShape, this keeps the child's temporary streams and does not tell the document the
// shape was destroyed, because ownership goes back to the caller.
std::unique_ptr<TdtpShape> TdtpShape::ExtractShape(TdtpShape* child) {
  const int i = IndexOfShape(child);
  if (i < 0) return nullptr;
  RecordShapeUndo(ckChildRemoved, child);
  Invalidate();
  child->SetSelected(false);
  child->SetParent(nullptr);
  child->SetDocument(nullptr);
  // Looked up again because the handlers run by the detaching calls may have moved the child.
  const int at = IndexOfShape(child);
  std::unique_ptr<TdtpShape> out = std::move(m_Shapes[static_cast<size_t>(at)]);
  m_Shapes.erase(m_Shapes.begin() + at);
  Changed();
  return out;
}

void TdtpShape::ClearShapes() {
  while (ShapeCount() > 0) {
    const int before = ShapeCount();
    DeleteShape(0);
    // Stops when a delete did not shrink the list, for example when a handler added a child back,
    // so the loop cannot run forever.
    if (ShapeCount() >= before) break;
  }
}

void TdtpShape::ExchangeShapes(int i, int j) {
  // Swapping one index with itself, or using an index out of range, does nothing.
  if (i == j || !Shapes(i) || !Shapes(j)) return;
  std::swap(m_Shapes[static_cast<size_t>(i)], m_Shapes[static_cast<size_t>(j)]);
  m_Shapes[static_cast<size_t>(i)]->Invalidate();
  m_Shapes[static_cast<size_t>(j)]->Invalidate();
  Changed();
}

int TdtpShape::IndexOfShape(const TdtpShape* child) const {
  for (size_t i = 0; i < m_Shapes.size(); ++i)
    if (m_Shapes[i].get() == child) return static_cast<int>(i);
  return -1;
}

int TdtpShape::RemoveShape(TdtpShape* child) {
  const int i = IndexOfShape(child);
  // For a shape that is not a child, i is -1 and DeleteShape ignores it.
  DeleteShape(i);
  return i;
}

// Deletes from the back and stops at the first Fixed child it meets: with [A, F fixed, B], B goes,
// F stops the loop, and A stays. The bracket reports all the deletions as one change.
void TdtpShape::Clear() {
  TShapeUpdate update(*this);
  for (int i = ShapeCount() - 1; i >= 0; --i) {
    if (m_Shapes[static_cast<size_t>(i)]->Fixed()) break;
    DeleteShape(i);
  }
}

void TdtpShape::SetDocument(TdtpDocument* doc) {
  if (doc == m_Document) return;
  m_Document = doc;
  // Each attach draws a fresh ID for the shape and, through the loop below, for each descendant.
  // Detaching keeps the old IDs.
  if (doc) m_ID = doc->NextShapeID();
  Invalidate();
  for (auto& c : m_Shapes) c->SetDocument(doc);
}

IDocumentHost* TdtpShape::DocumentHost() const {
  return m_Document ? m_Document->Host() : nullptr;
}

void TdtpShape::SetParent(TdtpShape* shape) {
  if (shape == m_Parent) return;
  m_Parent = shape;
  Invalidate();
}

void TdtpShape::GetResources(std::vector<TdtpResource*>& list) const {
  for (const auto& c : m_Shapes) c->GetResources(list);
}

void TdtpShape::GetResourceNames(std::vector<std::string>& list) const {
  for (const auto& c : m_Shapes) c->GetResourceNames(list);
}

// ---------------------------------------------------------------------------------------
// change notification

void TdtpShape::Changed() {
  // While the document loads, nothing is marked modified or reported.
  if (m_Document && m_Document->IsLoading()) return;
  SetModified(true);
  if (m_UpdateCount > 0) {
    m_ChangePending = true;
    return;
  }
  NotifyChanged();
}

void TdtpShape::NotifyChanged() {
  if (OnChange) OnChange(this);
  if (m_Document) m_Document->ShapeChanged(this);
  // Cleared only after the handlers ran, so a Changed inside a handler sets the flag again when a
  // bracket is open.
  m_ChangePending = false;
}

void TdtpShape::EndUpdate() {
  // The count is decremented before the check, so an unbalanced call leaves it at -1 when it
  // raises.
  --m_UpdateCount;
  if (m_UpdateCount == 0 && m_ChangePending) Changed();
  if (m_UpdateCount < 0) throw EDtpError("EndUpdate called more often than BeginUpdate");
}

// Clearing spreads down to the children only when the flag actually changes; setting spreads up to
// the parent and document on every call.
void TdtpShape::SetModified(bool flag) {
  if (flag != m_Modified) {
    m_Modified = flag;
    if (!flag)
      for (auto& c : m_Shapes) c->SetModified(false);
  }
  if (flag) {
    if (m_Parent) m_Parent->SetModified(true);
    if (m_Document) m_Document->SetModified(true);
  }
}

void TdtpShape::Repaint() {
  if (m_Document) m_Document->RepaintShape(this);
}

void TdtpShape::ClearParentCaches() {
  // Each ancestor's cached picture contains this shape, so each one is marked for rebuilding.
  for (TdtpShape* p = m_Parent; p; p = p->m_Parent) p->m_CacheDpm = 0;
}

// Leaves this shape's own cache alone; InvalidateCache clears it without repainting.
void TdtpShape::Invalidate() {
  Repaint();
  ClearParentCaches();
}

void TdtpShape::InvalidateCache() {
  m_CacheDpm = 0;
  ClearParentCaches();
}

void TdtpShape::Rebuild() {
  InvalidateCache();
  UpdateMargins();
  Invalidate();
}

void TdtpShape::RebuildAll() {
  InvalidateCache();
  // Children are rebuilt first, because a grouped parent's UpdateMargins reads their margins.
  for (auto& c : m_Shapes) c->RebuildAll();
  UpdateMargins();
  Invalidate();
}

void TdtpShape::FreeCache() {
  m_CacheBitmap.reset();
  m_CacheDpm = 0;
  ForgetCache(*this);
}

void TdtpShape::FreeCaches() {
  FreeCache();
  for (auto& c : m_Shapes) c->FreeCaches();
}

void TdtpShape::AdjustMargins(float& left, float& top, float& bottom, float& right) const {
  // With left 2 and right 5, mirroring makes both 5.
  if (m_Mirrored) left = right = std::max(left, right);
  if (m_Flipped) top = bottom = std::max(top, bottom);
}

void TdtpShape::UpdateMargins() {
  m_OuterLeft = m_CurbLeft;
  m_OuterTop = m_CurbTop;
  m_OuterRight = m_CurbRight;
  m_OuterBottom = m_CurbBottom;
  // AdjustMargins takes its sides in the order left, top, bottom, right.
  AdjustMargins(m_OuterLeft, m_OuterTop, m_OuterBottom, m_OuterRight);
  if (m_Grouped) {
    float l = 0, t = 0, b = 0, r = 0;
    // Each child widens the same four accumulators. The largest side then applies to all four
    // outer sides: if a child widens right to 3, each outer side becomes at least 3.
    for (const auto& c : m_Shapes) c->AdjustMargins(l, t, b, r);
    const float m = std::max({l, t, b, r});
    m_OuterLeft = std::max(m_OuterLeft, m);
    m_OuterTop = std::max(m_OuterTop, m);
    m_OuterRight = std::max(m_OuterRight, m);
    m_OuterBottom = std::max(m_OuterBottom, m);
  }
}

void TdtpShape::SetCurb(float left, float top, float right, float bottom) {
  if (left == m_CurbLeft && top == m_CurbTop && right == m_CurbRight && bottom == m_CurbBottom)
    return;
  m_CurbLeft = left;
  m_CurbTop = top;
  m_CurbRight = right;
  m_CurbBottom = bottom;
  UpdateMargins();
  // Only this shape's cache is marked; nothing is recorded for undo and Changed is not called.
  m_CacheDpm = 0;
}

// ---------------------------------------------------------------------------------------
// simple setters

void TdtpShape::SetMasterAlpha(int a) {
  if (a == m_MasterAlpha) return;
  // The old value is recorded before the store, as undo needs.
  RecordFloatUndo(ckProperty, "MasterAlpha", static_cast<float>(m_MasterAlpha));
  m_MasterAlpha = a;
  Invalidate();
  Changed();
}

void TdtpShape::SetName(const std::string& text) {
  if (text == m_Name) return;
  m_Name = text;
  // A name is not recorded for undo (a page's name is the user's, too), except as part of
  // a recorded page layout.
  if (m_Document && m_Document->IsApplyingLayout())
    m_Document->SetModified(true);
  else if (m_Document)
    m_Document->ChangedWithoutUndo();
  Changed();
}

void TdtpShape::SetSelected(bool v) {
  // Deselecting is always allowed; selecting is refused when AllowSelect is off.
  if (v == m_Selected || (v && !m_AllowSelect)) return;
  m_Selected = v;
  if (m_Document) m_Document->SelectionChanged();
  Repaint();
}

void TdtpShape::SetVisible(bool v) {
  if (v == m_Visible) return;
  // Deselected before it is hidden.
  if (!v) SetSelected(false);
  m_Visible = v;
  Invalidate();
  Changed();
}

void TdtpShape::SetAllowSelect(bool v) {
  if (v == m_AllowSelect) return;
  Repaint();
  m_AllowSelect = v;
  Repaint();
}

void TdtpShape::SetAnchors(TShapeAnchors a) {
  if (a == m_Anchors) return;
  m_Anchors = a;
  Changed();
}

void TdtpShape::SetGrouped(bool v) {
  if (v == m_Grouped) return;
  m_Grouped = v;
  Rebuild();
}

void TdtpShape::SetPreserveAspect(bool v) {
  if (v == m_PreserveAspect) return;
  // The aspect is locked before the flag is set; turning the flag off unlocks nothing.
  if (v) LockAspect();
  m_PreserveAspect = v;
}

void TdtpShape::SetShowHint(bool v) {
  if (v == m_ShowHint) return;
  m_ShowHint = v;
  // An explicit setting stops the shape from following the document's hint setting, which
  // WantsHint otherwise uses.
  m_ParentShowHint = false;
}

void TdtpShape::SetMirrored(bool v) {
  if (v == m_Mirrored) return;
  m_Mirrored = v;
  Rebuild();
  Changed();
}

void TdtpShape::SetFlipped(bool v) {
  if (v == m_Flipped) return;
  m_Flipped = v;
  Rebuild();
  Changed();
}

bool TdtpShape::WantsHint() const {
  if (m_ParentShowHint && m_Document) return m_Document->ShowHint();
  return m_ShowHint;
}

bool TdtpShape::IsEditing() const {
  return m_Document && m_Document->EditShape() == this;
}

void TdtpShape::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TdtpShape::BeginEdit() {
  // The double-click handler runs before the document leaves editing.
  DblClick();
  if (m_Document) m_Document->LeaveEditing();
}

void TdtpShape::ReportError(const std::string& text) {
  if (m_Document && m_Document->OnLoadError) m_Document->OnLoadError(m_Document, this, text);
}

void TdtpShape::AssignEvents(const TdtpShape& source) {
  OnChange = source.OnChange;
  OnDblClick = source.OnDblClick;
  OnBoundsChanged = source.OnBoundsChanged;
  // Children are paired by index, and only pairs whose class names match; children without a
  // partner keep their events.
  for (size_t i = 0; i < m_Shapes.size() && i < source.m_Shapes.size(); ++i)
    if (m_Shapes[i]->ClassName() == source.m_Shapes[i]->ClassName())
      m_Shapes[i]->AssignEvents(*source.m_Shapes[i]);
}

} // namespace dtp
