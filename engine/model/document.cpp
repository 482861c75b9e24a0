/*
 * Implements the document's core: building and tearing it down, the page list with lazy loading of
 * stored page parts, the shape operations it forwards to the current page, and the modified and
 * saved-state bookkeeping. The saved state is a position on the undo list (m_SavedPosition against
 * UndoPosition()); SetModified, ChangedWithoutUndo and CheckUnsaved keep it and the
 * OnUnsavedChange report in step. Nested counters bracket updates, undo groups, busy cursors and
 * printing. While an update bracket is open, shape, selection and focus notifications are only
 * flagged, and EndUpdate fires each once at the outermost close. Attaching a host creates a 50 ms
 * timer whose tick redraws dirty thumbnails after a quiet spell and animates the current page's
 * shapes.
 */
#include "engine/model/document.h"

#include <atomic>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/font/font_engine.h"
#include "engine/model/handles.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "engine/persistence/bitmap_resource.h"
#include "engine/persistence/resource.h"
#include "engine/persistence/resource_thread.h"
#include "engine/persistence/storage.h"
#include "engine/persistence/stream_storage.h"
#include "platform/core/brackets.h"
#include "platform/core/errors.h"
#include "platform/host/host.h"

namespace dtp {

namespace {

const char* const kBusyMessage = "Threading error (working already)";

} // namespace

// noexcept(false) lets the EDtpError of an unbalanced EndUpdate leave the destructor instead of
// terminating the program.
TUpdateGuard::~TUpdateGuard() noexcept(false) {
  CloseBracket([this] { m_Doc.EndUpdate(); });
}
TUndoGuard::~TUndoGuard() noexcept(false) {
  // A guard made with a null document began nothing, so it closes nothing.
  if (m_Doc) CloseBracket([this] { m_Doc->EndUndo(); });
}
TPrintingGuard::~TPrintingGuard() noexcept(false) {
  CloseBracket([this] { m_Doc.EndPrinting(); });
}

std::string PagePartName(int number) {
  char buf[32];
  // %.4d pads to at least four digits: 1 gives "Page0001.xml", 12345 gives "Page12345.xml"; 32
  // bytes hold any int.
  std::snprintf(buf, sizeof buf, "Page%.4d.xml", number);
  return buf;
}

std::string ThumbPartName(int number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Thumb%.4d.bmp", number);
  return buf;
}

// ---------------------------------------------------------------------------------------
// construction

namespace {
// Atomic, so documents built on different threads still get distinct serials; it is
// pre-incremented, so the first document gets 1 and no document gets 0.
std::atomic<uint64_t> g_DocumentSerial{0};
} // namespace

TdtpDocument::TdtpDocument()
    : m_FontManager(std::make_unique<TdtpFontManager>()),
      m_OwnStorage(std::make_unique<TvqStorage>()), m_Storage(m_OwnStorage.get()) {
  m_Serial = ++g_DocumentSerial;
  m_DefaultBgrImage = std::make_unique<TdtpBitmapResource>();
  // The default background resource is bound to this document, and its changes are routed to
  // DefaultBgrChanged.
  m_DefaultBgrImage->SetDocument(this);
  m_DefaultBgrImage->OnObjectChange = [this](TdtpResource*) { DefaultBgrChanged(); };
  SetDefaults();
  BuildHitOffsets();
  m_Modified = true;
  // Undo is disabled only for this scope, so the first page files no undo record.
  TDisableUndoGuard quiet(*this);
  AddPage(nullptr);
  // AddPage's ShapeChanged marked the saved state lost; these two lines make the fresh document
  // unmodified and saved at the current undo position.
  m_Modified = false;
  m_SavedPosition = UndoPosition();
}

TdtpDocument::~TdtpDocument() {
  // Destroys the animate and view timers first, because their callbacks capture this and must not
  // fire into a half-destroyed document.
  SetHost(nullptr);
  // A shape armed for insertion goes while the fonts it may hold still exist.
  m_PreparedShape.reset();
  // Pages go first, while the document they report to still exists.
  DisconnectCurrentPage();
  m_Pages.clear();
  // m_DefaultBgrImage is declared before m_OwnStorage, so without this reset it would outlive the
  // container.
  m_DefaultBgrImage.reset();
}

// Resets only the view, thumbnail, margin, grid and default-page settings; fields such as
// AutoWidth or ReadOnly keep their values. Page sizes are in mm, and kDpm150 is 150 dpi per mm
// (150 / 25.4).
void TdtpDocument::SetDefaults() {
  m_HandleColor = 0xFFFFFF;
  m_HandleEdgeColor = 0;
  m_HotzoneScrolling = hzsNoScroll;
  m_Quality = sfLinear;
  m_RenderDpm = kDpm150;
  m_ScreenDpm = kDpm150;
  m_ZoomPercent = 100;
  m_ThumbnailWidth = 80;
  m_ThumbnailHeight = 60;
  m_ViewStyle = vsPrintLayout;
  m_StepAngle = 0;
  m_StoreThumbnails = true;
  m_ShowMargins = true;
  m_DefaultMarginLeft = m_DefaultMarginTop = m_DefaultMarginRight = m_DefaultMarginBottom = 10;
  m_DefaultPageColor = 0xFFFFFF;
  m_DefaultPageHeight = 297;
  m_DefaultPageWidth = 210;
  m_DefaultGridColor = 0xFFFFC0;
  m_DefaultGridSize = 5;
}

void TdtpDocument::SetHost(IDocumentHost* host) {
  // Re-attaching the same host returns early, so its timers are not torn down and recreated.
  if (host == m_Host) return;
  ReleaseViewTimers();
  // The timer ID belongs to the old host, so it is destroyed there before m_Host is replaced.
  if (m_Host && m_AnimateTimer) m_Host->DestroyTimer(m_AnimateTimer);
  m_AnimateTimer = 0;
  m_Host = host;
  if (m_Host) m_AnimateTimer = m_Host->CreateTimer(50, [this] { AnimateTimerTick(); });
  AcquireViewTimers();
}

uint32_t TdtpDocument::TickCount() const {
  // Without a host the tick comes from the platform's monotonic clock, so the quiet-time logic of
  // AnimateTimerTick still has a clock.
  return m_Host ? m_Host->TickCount() : MonotonicTickCount();
}

void TdtpDocument::Clear() {
  TResourcesGuard resources;
  for (auto& page : m_Pages) {
    page->ClearShapes();
    // Each page is reported as destroyed, so the focus, edit and hint pointers and OnShapeDestroy
    // listeners let go of it.
    ShapeDestroyed(page.get());
  }
  DisconnectCurrentPage();
  m_Pages.clear();
  // -1 names no page, so the cleared document has no current page until one is added.
  m_CurrentPageIndex = -1;
  m_ClipboardSourcePage = nullptr;
  ClearUndo();
  // The shapes are gone: the fonts the last card's font file kept for its unloaded pages
  // go too, while a font some shape outside the pages still holds stays valid.
  m_FontManager->ReleaseStoredReferences();
  // A container the document does not own is only let go; its own one is emptied.
  m_OwnStorage->Clear();
  m_Storage = m_OwnStorage.get();
  m_DefaultBgrImage->SetStorage(rsEmbedded);
  m_DefaultBgrImage->Clear();
  m_CardFileName.clear();
  m_OutsideFilesAllowed = true;
  m_OutsideFiles.clear();
  m_OutsideFileIndex.clear();
  SetDefaults();
  m_Modified = true;
  // A cleared document counts as changed until it is saved again: undo cannot reach any saved
  // state.
  m_SavedPosition = kSavedStateLost;
  m_LastModifiedTick = TickCount();
  CheckUnsaved();
  Repaint();
}

// ---------------------------------------------------------------------------------------
// page list

TdtpPage* TdtpDocument::Pages(int index) const {
  // The signed checks also cover -1, which stands for "no current page".
  if (index < 0 || index >= PageCount()) return nullptr;
  return m_Pages[static_cast<size_t>(index)].get();
}

int TdtpDocument::IndexOfPage(const TdtpPage* page) const {
  for (size_t i = 0; i < m_Pages.size(); ++i)
    if (m_Pages[i].get() == page) return static_cast<int>(i);
  return -1;
}

int TdtpDocument::AddPage(std::unique_ptr<TdtpPage> page) {
  if (!page) {
    page = std::make_unique<TdtpPage>();
    // A new page keeps its own DocLeft/DocTop and takes the document's default width and height.
    page->SetBounds(page->DocLeft(), page->DocTop(), m_DefaultPageWidth, m_DefaultPageHeight);
  }
  TdtpPage* p = page.get();
  m_Pages.push_back(std::move(page));
  const int index = PageCount() - 1;
  p->SetDocument(this);
  // The first page added to a document without a current page becomes current.
  if (!CurrentPage()) SetCurrentPageIndex(index);
  ShapeChanged(p);
  FirePageChanged(p);
  return index;
}

void TdtpDocument::DeletePage(int index) {
  TResourcesGuard resources;
  TdtpPage* page = Pages(index);
  if (!page) return;
  const int oldCount = PageCount();
  if (m_Storage) {
    // Stored parts are numbered 1-based and must stay contiguous. With three pages, deleting index
    // 0 removes Page0001 and renames Page0002→Page0001, then Page0003→Page0002. Going upward means
    // every rename targets a name already freed.
    m_Storage->DeleteStream(PagePartName(index + 1));
    m_Storage->DeleteStream(ThumbPartName(index + 1));
    for (int a = index + 1; a < oldCount; ++a) {
      m_Storage->RenameStream(PagePartName(a + 1), PagePartName(a));
      m_Storage->RenameStream(ThumbPartName(a + 1), ThumbPartName(a));
    }
  }
  // The connected page is compared so m_ConnectedPage never outlives the page it points to.
  const bool wasCurrent = page == m_ConnectedPage;
  if (wasCurrent) DisconnectCurrentPage();
  page->ClearShapes();
  ShapeDestroyed(page);
  if (m_ClipboardSourcePage == page) m_ClipboardSourcePage = nullptr;
  m_Pages.erase(m_Pages.begin() + index);
  SetModified(true);
  // Each page after the deleted one moved down one index, so each is reported.
  for (int i = index; i < PageCount(); ++i) FirePageChanged(Pages(i));
  // With current 3, deleting index 1 gives target 2: the same page under its new index. With
  // current 2 of 3, deleting index 2 gives target 1. Deleting the only page gives target 0, which
  // names no page, so none is current.
  if (index < m_CurrentPageIndex || m_CurrentPageIndex >= PageCount()) {
    const int target = std::max(0, m_CurrentPageIndex - 1);
    // The setter compares with the stored index; make it see a change of page.
    m_CurrentPageIndex = -1;
    SetCurrentPageIndex(target);
  } else if (wasCurrent) {
    // The same index now names the next page: connect it and lay the view out for it.
    if (TdtpPage* next = CurrentPage()) {
      if (!next->ContentLoaded()) LoadPage(m_CurrentPageIndex);
      ConnectCurrentPage();
      UpdateScrollRange();
      SetFocusShape(nullptr);
      FirePageChanged(next);
    }
  }
  Repaint();
}

void TdtpDocument::SetPageCount(int count) {
  // Shrinking deletes from the end through DeletePage, so each removal also drops that page's
  // stored parts.
  if (count < 0 || count > kMaxPageCount) throw EDtpError("Invalid page count");
  while (PageCount() < count) AddPage(nullptr);
  while (PageCount() > count) DeletePage(PageCount() - 1);
}

void TdtpDocument::SetCurrentPageIndex(int value) {
  // The page is loaded lazily before anything else, even when the index does not change; the first
  // FirePageChanged also runs in that case.
  if (TdtpPage* p = Pages(value); p && !p->ContentLoaded()) LoadPage(value);
  FirePageChanged(CurrentPage());
  if (value == m_CurrentPageIndex) return;
  // In memory-over-speed mode the page being left drops its caches.
  if (TdtpPage* old = CurrentPage(); old && m_Performance == dpMemoryOverSpeed) old->FreeCaches();
  DisconnectCurrentPage();
  m_CurrentPageIndex = value;
  ConnectCurrentPage();
  UpdateScrollRange();
  Repaint();
  SetFocusShape(nullptr);
  FirePageChanged(CurrentPage());
}

void TdtpDocument::ConnectCurrentPage() {
  // Disconnecting first keeps the bounds callback on at most one page.
  DisconnectCurrentPage();
  m_ConnectedPage = CurrentPage();
  if (m_ConnectedPage)
    m_ConnectedPage->OnBoundsChanged = [this](TdtpShape*) { UpdateScrollRange(); };
}

void TdtpDocument::DisconnectCurrentPage() {
  if (m_ConnectedPage) m_ConnectedPage->OnBoundsChanged = nullptr;
  m_ConnectedPage = nullptr;
}

void TdtpDocument::LoadPage(int index) {
  TResourcesGuard resources;
  TLoadingGuard loading(*this);
  TdtpPage* page = Pages(index);
  if (!m_Storage || !page) return;
  // Marked loaded before the read, so a page whose part is empty or fails is not read again on the
  // next page switch.
  page->SetContentLoaded(true);
  ApplyCursor(crAppStart);
  struct TRestoreCursor {
    TdtpDocument& d;
    ~TRestoreCursor() { d.ApplyCursor(d.m_ControlCursor); }
  } restore{*this};
  const std::string part = PagePartName(index + 1);
  try {
    const std::vector<uint8_t> bytes = m_Storage->ReadStream(part);
    // A page without a stored part stays empty.
    if (bytes.empty()) return;
    xml::TXmlDocument doc;
    doc.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    page->LoadFromXml(doc.Root());
    page->RebuildAll();
  } catch (EDtpError& e) {
    // The error gets the card file and the part name and is marked as a damaged card before it
    // goes on.
    e.AddSubject(m_CardFileName, part);
    e.AddKind(ekDamagedCard);
    throw;
  }
}

float TdtpDocument::PageWidth() const {
  // 0 without a current page; the setters below then do nothing.
  return CurrentPage() ? CurrentPage()->DocWidth() : 0;
}
float TdtpDocument::PageHeight() const {
  return CurrentPage() ? CurrentPage()->DocHeight() : 0;
}
void TdtpDocument::SetPageWidth(float w) {
  if (TdtpPage* p = CurrentPage()) p->SetDocWidth(w);
}
void TdtpDocument::SetPageHeight(float h) {
  if (TdtpPage* p = CurrentPage()) p->SetDocHeight(h);
}

void TdtpDocument::FirePageChanged(TdtpPage* page) {
  if (OnPageChanged) OnPageChanged(this, page);
}

// ---------------------------------------------------------------------------------------
// shapes of the current page

int TdtpDocument::ShapeCount() const {
  return CurrentPage() ? CurrentPage()->ShapeCount() : 0;
}

TdtpShape* TdtpDocument::Shapes(int index) const {
  return CurrentPage() ? CurrentPage()->Shapes(index) : nullptr;
}

int TdtpDocument::AddShape(std::unique_ptr<TdtpShape> shape) {
  TdtpPage* p = CurrentPage();
  if (!p) return -1;
  const int index = p->AddShape(std::move(shape));
  // OnShapeListChanged fires after the page's list has changed, here and in the other list
  // operations.
  if (OnShapeListChanged) OnShapeListChanged(this);
  return index;
}

void TdtpDocument::InsertShapeAt(int index, std::unique_ptr<TdtpShape> shape) {
  TdtpPage* p = CurrentPage();
  if (!p) return;
  p->InsertShape(index, std::move(shape));
  if (OnShapeListChanged) OnShapeListChanged(this);
}

void TdtpDocument::DeleteShape(int index) {
  TdtpPage* p = CurrentPage();
  if (!p) return;
  // Focus is dropped before the page deletes the shape, so FocusedShape is never left pointing at
  // a freed shape.
  if (TdtpShape* s = p->Shapes(index); s && m_FocusedShape == s) m_FocusedShape = nullptr;
  p->DeleteShape(index);
  if (OnShapeListChanged) OnShapeListChanged(this);
}

int TdtpDocument::RemoveShape(TdtpShape* shape) {
  TdtpPage* p = CurrentPage();
  if (!p) return -1;
  const int index = p->IndexOfShape(shape);
  DeleteShape(index);
  return index;
}

// Ownership passes to the caller; the document keeps no pointer to the shape.
std::unique_ptr<TdtpShape> TdtpDocument::ExtractShape(TdtpShape* shape) {
  TdtpPage* p = CurrentPage();
  if (!p) return nullptr;
  if (m_FocusedShape == shape) m_FocusedShape = nullptr;
  auto out = p->ExtractShape(shape);
  if (OnShapeListChanged) OnShapeListChanged(this);
  return out;
}

void TdtpDocument::ExchangeShapes(int i, int j) {
  TdtpPage* p = CurrentPage();
  if (!p) return;
  p->ExchangeShapes(i, j);
  if (OnShapeListChanged) OnShapeListChanged(this);
}

// ---------------------------------------------------------------------------------------
// state

void TdtpDocument::SetModified(bool value) {
  // The tick is stamped on every call; AnimateTimerTick measures its quiet time from it.
  m_LastModifiedTick = TickCount();
  if (!value) {
    // False records the current undo position as the saved state.
    m_SavedPosition = UndoPosition();
  } else if (!IsLoading() && m_UndoExecuting == 0 && !m_Redoing &&
             m_SavedPosition == UndoPosition()) {
    // A recorded change files its undo record before it reports the change, so the
    // position has moved by now; a change reported at the saved position left no record,
    // and undo can never take it back.
    m_SavedPosition = kSavedStateLost;
  }
  if (value != m_Modified) {
    m_Modified = value;
    // Clearing the flag clears every page's flag too; setting it leaves the pages alone.
    if (!value)
      for (auto& p : m_Pages) p->SetModified(false);
  }
  // Checked on every call, not only on a flip of m_Modified, because the undo position may have
  // moved.
  CheckUnsaved();
}

bool TdtpDocument::HasUnsavedChanges() const {
  // Every recorded change moves the undo position, also one that reports no change of its
  // own (an effect switched on or off only rebuilds its shape).
  if (m_SavedPosition == kSavedStateLost) return m_Modified;
  // With the state saved at 4 and the list at 6 this is true; two undos bring it to 4 and it is
  // false again.
  return m_SavedPosition != UndoPosition();
}

void TdtpDocument::ChangedWithoutUndo() {
  if (IsLoading()) return;
  m_SavedPosition = kSavedStateLost;
  // The saved state an edit in place began at is dropped too, so ending that edit cannot claim it.
  m_EditFromSaved = kSavedStateLost;
  SetModified(true);
}

void TdtpDocument::CheckUnsaved() {
  const bool unsaved = HasUnsavedChanges();
  if (unsaved == m_UnsavedReported) return;
  m_UnsavedReported = unsaved;
  if (OnUnsavedChange) OnUnsavedChange(this);
}

void TdtpDocument::DocumentChanged() {
  SetModified(true);
  if (OnDocumentChanged) OnDocumentChanged(this);
}

// ---------------------------------------------------------------------------------------
// brackets

void TdtpDocument::BeginUpdate() {
  ++m_UpdateCount;
}

void TdtpDocument::EndUpdate() {
  --m_UpdateCount;
  if (m_UpdateCount < 0) throw EDtpError("EndUpdate called more often than BeginUpdate");
  if (m_UpdateCount != 0) return;
  if (m_PendingShapeChanged) {
    m_PendingShapeChanged = false;
    ShapeChanged(nullptr);
  }
  if (m_PendingSelectionChanged) {
    m_PendingSelectionChanged = false;
    // Held notifications fire once each at the outermost close: shape change, then selection, then
    // focus.
    if (OnSelectionChanged) OnSelectionChanged(this);
  }
  if (m_PendingFocusShape) {
    m_PendingFocusShape = false;
    if (OnFocusShape) OnFocusShape(this, FocusedShape());
  }
}

void TdtpDocument::BeginUndo() {
  // An undo group also opens an update bracket, so notifications inside the group are batched.
  ++m_UndoGroupDepth;
  BeginUpdate();
}

void TdtpDocument::EndUndo() {
  --m_UndoGroupDepth;
  // m_GroupHasCommand is reset only when the outermost group closes.
  if (m_UndoGroupDepth == 0) m_GroupHasCommand = false;
  if (m_UndoGroupDepth < 0) {
    // The depth is put back to 0 before raising; the update bracket is not closed then.
    m_UndoGroupDepth = 0;
    throw EDtpError("EndUndo called more often than BeginUndo");
  }
  EndUpdate();
}

void TdtpDocument::BeginBusy(int cursor) {
  // The cursor is applied before the count rises, so the outermost BeginBusy always sets it.
  ApplyCursor(cursor);
  ++m_BusyCount;
}

void TdtpDocument::EndBusy() {
  --m_BusyCount;
  if (m_BusyCount == 0) ApplyCursor(m_ControlCursor);
}

void TdtpDocument::CheckBusy() const {
  if (IsBusy()) throw EDtpError(kBusyMessage);
}

void TdtpDocument::ApplyCursor(int cursor) {
  if (!m_Host) return;
  // Once busy, a nested cursor is shown only if the control cursor is the default, or the control
  // cursor is crAppStart and the new one is the hourglass.
  if (m_BusyCount == 0 || m_ControlCursor == crDefault ||
      (m_ControlCursor == crAppStart && cursor == crHourGlass))
    m_Host->SetCursor(cursor);
}

void TdtpDocument::EndPrinting() {
  --m_PrintingCount;
  if (m_PrintingCount < 0) {
    // Reset to 0 before raising, so IsPrinting stays false afterwards.
    m_PrintingCount = 0;
    throw EDtpError("EndPrinting called more often than BeginPrinting");
  }
}

// ---------------------------------------------------------------------------------------
// what shapes report

void TdtpDocument::ShapeChanged(TdtpShape* shape) {
  // The document is marked modified at once, even inside a bracket; only the notification waits.
  SetModified(true);
  if (m_UpdateCount > 0) {
    m_PendingShapeChanged = true;
    return;
  }
  if (OnShapeChanged) OnShapeChanged(this, shape);
}

void TdtpDocument::SelectionChanged() {
  if (m_UpdateCount > 0) {
    m_PendingSelectionChanged = true;
    return;
  }
  if (OnSelectionChanged) OnSelectionChanged(this);
}

void TdtpDocument::ShapeDestroyed(TdtpShape* shape) {
  // Every document pointer to the shape is cleared before listeners hear of it.
  if (m_FocusedShape == shape) m_FocusedShape = nullptr;
  if (m_EditShape == shape) m_EditShape = nullptr;
  if (m_HintShape == shape) HideShapeHint();
  if (OnShapeDestroy) OnShapeDestroy(this, shape);
}

// ---------------------------------------------------------------------------------------
// the animate timer

void TdtpDocument::AnimateTimerTick() {
  // ProcessPendingMessages below can deliver another tick; the flag turns it away, and TReset
  // clears the flag on every exit.
  if (m_InAnimate) return;
  m_InAnimate = true;
  struct TReset {
    bool& flag;
    ~TReset() { flag = false; }
  } reset{m_InAnimate};

  if (m_AutoPageUpdate && CurrentPage()) {
    const uint32_t now = TickCount();
    // While the mouse or an edit in place is busy, the quiet time stays at zero.
    if (IsInteracting()) m_LastModifiedTick = now;
    const int64_t quiet = std::llabs(static_cast<int64_t>(now) - m_LastModifiedTick);
    // With the default interval of 2000 ms and the last change at tick 10000, nothing is redrawn
    // at 11500; at 12000 every dirty thumbnail is redrawn.
    if (quiet >= m_PageUpdateInterval) {
      for (int i = 0; i < PageCount(); ++i) {
        TdtpPage* p = Pages(i);
        if (!p || !p->ThumbnailDirty()) continue;
        p->UpdateThumbnail();
        if (m_Host) m_Host->ProcessPendingMessages();
      }
    }
  }
  if (OnAnimate) OnAnimate(this);
  // Every shape of the current page gets one animation step per tick, after OnAnimate.
  if (TdtpPage* p = CurrentPage())
    for (int i = 0; i < p->ShapeCount(); ++i) p->Shapes(i)->Animate();
}

} // namespace dtp
