#pragma once
// The document: owner of the pages, the undo lists and the view scale, and the one place
// that batches change, selection and focus notifications. It is a plain object; whatever
// shows it attaches an IDocumentHost.
//
// For callers and subclasses:
// - Without a host every request to the window (repaint, cursor, timers, clipboard, message
//   box) is skipped; the document still loads, edits, saves, paints into bitmaps and prints.
// - Indexes are checked: a page or shape index out of range gives null or does nothing; a
//   null shape is ignored. Operations on "the current page" do nothing without one.
// - Editing commands (alignment, z-order, clipboard, undo, redo) raise "Threading error
//   (working already)" while a file operation is running (IsBusy).
// - Notifications (OnShapeChanged, OnSelectionChanged, OnFocusShape) inside BeginUpdate /
//   EndUpdate are held and fired once when the outermost bracket closes. Brackets have RAII
//   guards below; an unbalanced End* raises EDtpError.
// - Shape pointers handed out (Shapes, SelectedShapes, FocusedShape, EditShape) are valid
//   until the next change of the page's shape list; hold a shape ID or listen to
//   OnShapeDestroy to keep one longer.
// - Overrides of the virtual operations call the base unless they replace it entirely.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/command.h"
#include "engine/model/device_context.h"
#include "engine/model/virt_scroll_box.h"
#include "engine/persistence/storage_owner.h"
#include "engine/persistence/stream_storage.h"
#include "platform/core/color.h"
#include "platform/core/geometry.h"
#include "platform/host/host.h"
#include "platform/host/ruler.h"
#include "platform/raster/bitmap32.h"
#include "platform/xml/xml.h"

namespace dtp {

class TdtpShape;
class TdtpPage;
class TdtpBitmapResource;
class TvqStorage;
class TvqStream;
class TCancel;
class TdtpDocument;
class IStreamStorage;
class IDocumentHost;
class TdtpHandlePainter;
class TdtpFontManager;
class TCanvas;
class IPrinter;

enum TdtpProgressType : uint8_t { ptLoad, ptSave, ptPrint, ptWizard };
enum TdtpViewerModeType : uint8_t { vmBrowse, vmEdit, vmTextSelect, vmZoom, vmSlideshow };

enum TPrintQualityType : uint8_t { pqLow, pqMedium, pqHigh, pqDevice };
enum TMultiSelectMethodType : uint8_t { msmCtrl, msmSimple };
enum TdtpDocPerformanceType : uint8_t { dpMemoryOverSpeed, dpSpeedOverMemory };
enum TdtpHZScrollingType : uint8_t { hzsNoScroll, hzsAlways, hzsWhenMouseDown };
enum TdtpHandlePainterType : uint8_t { hpStippleHandle, hpW2K3Handle, hpCustomHandle };
enum TdtpHelperMethodType : uint8_t { hmNone, hmDots, hmGrid, hmPattern };
enum TdtpViewStyleType : uint8_t { vsPrintLayout, vsNormal };

// What the mouse (or an edit in place) is doing: nothing; moving, resizing, turning or
// dragging a point of the selection; drawing the rubber band; waiting for the press that
// starts an insertion; dragging out the inserted shape's rectangle; editing a shape in
// place (it receives the mouse and the keys).
enum TDragState : uint8_t { dsIdle, dsMoving, dsRubberBand, dsInsertArmed, dsInserting, dsEditing };

using TdtpShapeEvent = std::function<void(TdtpDocument* sender, TdtpShape* shape)>;
using TdtpPageEvent = std::function<void(TdtpDocument* sender, TdtpPage* page)>;
using TdtpDocNotifyEvent = std::function<void(TdtpDocument* sender)>;
using TdtpLoadErrorEvent =
    std::function<void(TdtpDocument* sender, TdtpShape* shape, const std::string& error)>;
using TdtpShapeXmlEvent =
    std::function<void(TdtpDocument* sender, TdtpShape* shape, xml::TXmlNode node)>;
using TdtpCreateHandlePainterEvent = std::function<void(
    TdtpDocument* sender, TdtpShape* shape, std::unique_ptr<TdtpHandlePainter>& painter)>;
using TdtpPaintEvent = std::function<void(TdtpDocument* sender, TCanvas& canvas,
                                          const TDeviceContext& device, const TRect& pageRect)>;
using TdtpXmlEvent = std::function<void(TdtpDocument* sender, xml::TXmlNode node)>;
using TdtpProgressEvent = std::function<void(TdtpDocument* sender, TdtpProgressType kind, int count,
                                             int total, float percent)>;

// The undo list's budget in bytes; the oldest records go first.
constexpr int64_t kUndoBudget = 10485760;
constexpr int kMaxPageCount = 25;
constexpr float kDpm150 = 5.905512f;
constexpr float kDpm300 = 11.811024f;
constexpr float kDpm600 = 23.622047f;

class TdtpDocument : public TVirtScrollBox, public IStorageOwner {
public:
  TdtpDocument();
  virtual ~TdtpDocument();
  TdtpDocument(const TdtpDocument&) = delete;
  TdtpDocument& operator=(const TdtpDocument&) = delete;

  // --- host ---------------------------------------------------------------------------
  // Attaching a host starts the animate timer; detaching (nullptr) stops it.
  void SetHost(IDocumentHost* host);
  uint32_t TickCount() const;

  // --- page list ----------------------------------------------------------------------
  int PageCount() const { return static_cast<int>(m_Pages.size()); }
  // Adds default pages or deletes the last ones; a count outside 0 … kMaxPageCount raises
  // EDtpError "Invalid page count".
  void SetPageCount(int count);
  // Null for an index out of range.
  TdtpPage* Pages(int index) const;
  TdtpPage* CurrentPage() const { return Pages(m_CurrentPageIndex); }
  int CurrentPageIndex() const { return m_CurrentPageIndex; }
  // An index that names no page leaves the document without a current page.
  void SetCurrentPageIndex(int value);
  // -1 for a page of another document or null.
  int IndexOfPage(const TdtpPage* page) const;
  // Appends a page (a new one of the default size when `page` is null); returns its index.
  int AddPage(std::unique_ptr<TdtpPage> page = nullptr);
  // Also renumbers the stored page and thumbnail parts; an index out of range does nothing.
  void DeletePage(int index);
  // The page list as a whole: which pages in which order, their names and sizes, and a tag
  // the application keeps with it (the card designer's format). ChangePageLayout replaces it
  // as one undo step: the pages listed by ID are kept (with their shapes) in the new order,
  // an entry with ID 0 is a new empty page, pages not listed are deleted. Undo and redo give
  // back the pages with their IDs, so the records of their shapes find them again.
  struct TPageLayoutEntry {
    int32_t ID = 0;
    std::string Name;
    float Width = 0, Height = 0; // mm
  };
  std::vector<TPageLayoutEntry> PageLayout() const;
  void ChangePageLayout(const std::vector<TPageLayoutEntry>& layout, const std::string& tag);
  // The application's tag of the page list; setting it directly is not recorded.
  const std::string& LayoutTag() const { return m_LayoutTag; }
  void SetLayoutTag(const std::string& tag) { m_LayoutTag = tag; }
  // While a recorded layout is applied, page names are part of the record.
  bool IsApplyingLayout() const { return m_ApplyingLayout > 0; }
  // Reads a page's content from the storage container (lazy loading). A page without a
  // stored part stays empty; malformed page XML raises EXmlError.
  void LoadPage(int index);
  float PageWidth() const;
  float PageHeight() const;
  void SetPageWidth(float w);
  void SetPageHeight(float h);

  // --- shapes of the current page -----------------------------------------------------
  // Without a current page: 0 shapes, null, -1, and nothing added (the shape is freed).
  int ShapeCount() const;
  TdtpShape* Shapes(int index) const;
  int AddShape(std::unique_ptr<TdtpShape> shape);
  void InsertShapeAt(int index, std::unique_ptr<TdtpShape> shape);
  void DeleteShape(int index);
  int RemoveShape(TdtpShape* shape);
  std::unique_ptr<TdtpShape> ExtractShape(TdtpShape* shape);
  void ExchangeShapes(int i, int j);

  // --- selection and focus ------------------------------------------------------------
  int SelectedCount() const;
  TdtpShape* SelectedShapes(int n) const;
  virtual bool HasSelection() const { return SelectedCount() > 0; }
  void ClearSelection();
  void ToggleSelection(TdtpShape* shape);
  // Null when the focused shape is no longer on the current page.
  TdtpShape* FocusedShape() const;
  void SetFocusShape(TdtpShape* shape);

  // --- alignment and z-order ----------------------------------------------------------
  void AlignLefts();
  void AlignTops();
  void AlignRights();
  void AlignBottoms();
  void CenterHorizontally();
  void CenterVertically();
  void SendBackward();
  void BringForward();
  void SendToBack();
  void BringToFront();

  // --- identity and state -------------------------------------------------------------
  // Pre-incremented each time a shape is attached.
  int32_t NextShapeID() { return ++m_NextShapeID; }
  // Shape IDs are unique within one document only; this number tells documents of one run
  // apart, so an ID kept from an earlier document never finds a shape of this one.
  uint64_t Serial() const { return m_Serial; }
  bool IsLoading() const { return m_LoadingCount > 0; }
  void BeginLoading() { ++m_LoadingCount; }
  void EndLoading() { --m_LoadingCount; }
  bool Modified() const { return m_Modified; }
  // False marks the document as it is now as the saved state (after a save or an open).
  virtual void SetModified(bool value);
  // Whether the document differs from its saved state: undoing back to that state counts
  // as saved, redoing away from it as changed. Once the saved state cannot be reached by
  // undo and redo any more (a change made after undoing past it, its undo records dropped
  // for the byte budget, a change that left no undo record), this stays true until the
  // next SetModified(false). OnUnsavedChange fires whenever it flips.
  bool HasUnsavedChanges() const;
  // For a change that files no undo record (a shape's name): undo cannot take it back, so
  // the saved state is out of reach. Changes made while loading do not count.
  void ChangedWithoutUndo();
  void DocumentChanged();
  // The storage container of the card: the document's own unless one was set.
  IStreamStorage* Storage() const override { return m_Storage; }
  void SetStorage(IStreamStorage* storage) { m_Storage = storage; }
  TvqStorage* OwnStorage() const { return m_OwnStorage.get(); }
  // The shape being edited in place, or none.
  TdtpShape* EditShape() const { return m_EditShape; }
  void LeaveEditing() { m_EditShape = nullptr; }
  // Starts editing the shape in place (ending any other edit, accepting it); a null shape
  // only ends the current edit.
  void EditShape(TdtpShape* shape);
  // Ends the edit in place: the shape keeps its new text when `commit` is set, else gets
  // back what it had. Nothing happens when no shape is being edited. An edit begun at the
  // saved state leaves the card there when cancelled, one undo step above it when accepted.
  void EndEdit(bool commit);
  // New document: no page, no undo, every setting back to its default.
  virtual void Clear();

  // --- file operations (document_file.cpp) --------------------------------------------
  // Reads the card from the bound container: settings, then every page unloaded with its
  // thumbnail; page 0 is read at once.
  virtual void LoadFromArchive();
  virtual void ReadDocumentXml(xml::TXmlNode node);
  // Writes the settings and every page that changed or was never stored.
  virtual void SaveToArchive();
  virtual void WriteDocumentXml(xml::TXmlNode node);
  // A card that cannot be opened raises before the current document is cleared.
  virtual void LoadFromFile(const std::string& fileName);
  virtual void LoadFromStream(const TvqStream& stream);
  // Loads the bytes `original` saved (SaveCopyToStream, nothing changed since): the two
  // share the pictures read from their containers instead of decoding them twice, and the
  // copy reads the outside files the original reads.
  void LoadCopyFromStream(const TvqStream& stream, const TdtpDocument* original);
  virtual void SaveToFile(const std::string& fileName);
  // Saves the card to `fileName` as SaveToFile does, but as a copy: the document stays
  // modified or not as it was, keeps its undo and stays bound to its own file. Raises for
  // a card opened in direct mode, whose every part write reaches its file.
  void SaveCopyToFile(const std::string& fileName);
  // A copy for drawing elsewhere (a worker, an export beside the window): no thumbnails are
  // drawn for it and no save progress is reported.
  void SaveCopyToStream(TvqStream& stream);
  virtual void SaveToStream(TvqStream& stream);
  const std::string& Version() const { return m_Version; }

  // --- outside files (document_outside.cpp) -------------------------------------------
  // The card's file: set by LoadFromFile and SaveToFile (not by a copy), emptied by Clear.
  // Relative outside names are read from its folder.
  std::string CardFileName() const override { return m_CardFileName; }
  void SetCardFileName(const std::string& fileName) { m_CardFileName = fileName; }
  // A card read by LoadFromFile reads outside files beyond its own folder only once this is
  // set; a card made in this session (or emptied by Clear) may read them.
  bool OutsideFilesAllowed() const override { return m_OutsideFilesAllowed; }
  // Allowing draws every page again (thumbnails too), so that pictures not read before are
  // read now. Not a change of the card.
  void SetOutsideFilesAllowed(bool value);
  void NoteOutsideFile(const TOutsideFile& file) override;
  // Every outside file the card's pictures looked for, in the order first met, with how the
  // latest look went.
  const std::vector<TOutsideFile>& OutsideFiles() const { return m_OutsideFiles; }
  // Those not read because they lie beyond the card's folder.
  std::vector<TOutsideFile> RefusedOutsideFiles() const;

  // --- view scale ---------------------------------------------------------------------
  float ScreenDpm() const { return m_ScreenDpm; }
  void SetScreenDpm(float dpm);
  float WindowLeft() const { return m_WindowLeft; }
  float WindowTop() const { return m_WindowTop; }
  void SetWindowLeft(float v) { m_WindowLeft = v; }
  void SetWindowTop(float v) { m_WindowTop = v; }
  TFloatPoint DocToScreen(TFloatPoint p) const;
  TFloatPoint ScreenToDoc(TFloatPoint p) const;
  // Lays the scroll area out for the current page and places the page in it.
  virtual void UpdateScrollRange();
  void Repaint();
  // Asks the host to repaint a shape's area.
  virtual void RepaintShape(TdtpShape* shape);

  // --- brackets -----------------------------------------------------------------------
  virtual void BeginUpdate();
  virtual void EndUpdate();
  int UpdateCount() const { return m_UpdateCount; }
  void BeginUndo();
  void EndUndo();
  void DisableUndo() { ++m_UndoDisableCount; }
  void EnableUndo() { --m_UndoDisableCount; }
  void BeginBusy(int cursor);
  void EndBusy();
  bool IsBusy() const { return m_BusyCount > 0; }
  // Raises "Threading error (working already)" while a file operation runs.
  void CheckBusy() const;
  void BeginPrinting() { ++m_PrintingCount; }
  void EndPrinting();
  bool IsPrinting() const { return m_PrintingCount > 0; }

  // --- undo and redo ------------------------------------------------------------------
  // Undo records are kept while enabled, not disabled by a bracket and not executing.
  bool UndoEnabled() const {
    return m_UndoEnabled && m_UndoDisableCount == 0 && m_UndoExecuting == 0;
  }
  void SetUndoEnabled(bool v);
  bool UndoPastSave() const { return m_UndoPastSave; }
  void SetUndoPastSave(bool v) { m_UndoPastSave = v; }
  bool IsRecordingRedo() const { return m_RecordingRedo && m_UndoDisableCount == 0; }
  // A null record is ignored. A property record equal to the newest one is dropped; the
  // list keeps within kUndoBudget bytes by dropping its oldest records.
  void AddUndo(TdtpCommandPtr cmd);
  void AddRedo(TdtpCommandPtr cmd);
  virtual void ClearUndo();
  // Hands the record to the shape with its ID (current page first); false, and the host's
  // message "Unable to execute Undo", when no shape has it.
  virtual bool ExecuteCommand(const TdtpCommand& cmd);
  int UndoCount() const { return static_cast<int>(m_UndoList.size()); }
  int RedoCount() const { return static_cast<int>(m_RedoList.size()); }
  // Null for an index out of range.
  TdtpCommand* UndoItems(int i) const;
  TdtpCommand* RedoItems(int i) const;
  int64_t UndoSize() const { return m_UndoSize; }
  // Takes back the newest group of changes; the records the shapes file while restoring
  // become one redo group. False when there was nothing to undo or a record found no shape.
  bool Undo();
  // Re-applies the newest undone group; its records go back to the undo list.
  bool Redo();
  bool CanUndo() const { return !m_UndoList.empty(); }
  bool CanRedo() const { return !m_RedoList.empty(); }
  // Where the undo list stands: one up for every group of changes done, one down for every
  // group undone.
  int64_t UndoPosition() const { return m_UndoBottom + m_UndoGroups; }
  // Takes back the groups done since UndoPosition() was `position`, keeping none of them for
  // redo: what a dialog that showed its changes on the card does when it is cancelled, so the
  // card is as it was, saved if it was. False, and nothing undone, when those groups are not
  // all on the list any more (or `position` lies above the list).
  bool RollBackTo(int64_t position);
  // Makes the groups done since UndoPosition() was `position` one group, so one undo takes
  // them all back: what a dialog that showed its changes on the card does when it is closed
  // with OK. A saved state among them can no longer be reached. False, and nothing joined,
  // when those groups are not all on the list any more (or `position` lies above the list).
  bool JoinUndoSince(int64_t position);

  // The picture default pages show behind their shapes ("DefaultBgrImage" in Index.xml).
  TdtpBitmapResource& DefaultBgrImage() const { return *m_DefaultBgrImage; }
  // The decoded default picture or none, without the resource lock: valid only while
  // nothing can unload it (see TdtpPage::BackgroundBitmap).
  const TBitmap32* DefaultBackground() const;
  // A copy of the picture becomes the default background (kept in Index.xml); none
  // clears it.
  void SetDefaultBackground(const TBitmap32* bitmap);

  // --- painting and printing ---------------------------------------------------------
  // Renders the visible part of the current page for a clip rectangle of the view into
  // `out` (sized to the clip). False when nothing may be painted now (printing, loading).
  virtual bool PaintPage(const TRect& clip, TBitmap32& out);
  // One printer sheet per page; indexes that name no page are skipped.
  virtual void Print(const std::vector<int>& pageIndexes, IPrinter& printer);
  void PrintAll(IPrinter& printer);
  void PrintRange(int first, int count, IPrinter& printer);
  // Progress of the page being printed: its bands report their share up to `hi` (0 … 1).
  void ReportBandProgress(double hi);
  // Page `count` of `total` is being printed, `percent` of the whole done: OnProgress hears
  // it, and the bands of the page report their share of it.
  void ReportPrintProgress(int count, int total, float percent);

  // --- clipboard ----------------------------------------------------------------------
  // The selection as an XML text ("Selection" with one "shape" per selected shape).
  virtual std::string SelectionToXml() const;
  // Adds the shapes of such a text to the current page and selects them; returns how many.
  // Text that is not such a document pastes nothing.
  virtual int PasteFromXml(const std::string& text);
  virtual void CopySelection();
  virtual void CutSelection();
  virtual void Paste();
  virtual bool CanPaste() const;
  void DeleteSelection();

  // The handle painter a selected shape gets, by HandlePainter.
  virtual std::unique_ptr<TdtpHandlePainter> CreateHandlePainter(TdtpShape* shape);

  // --- what shapes report -------------------------------------------------------------
  void ShapeChanged(TdtpShape* shape);
  void SelectionChanged();
  void ShapeDestroyed(TdtpShape* shape);

  // --- published properties -----------------------------------------------------------
  bool AllowKeyInput() const { return m_AllowKeyInput; }
  void SetAllowKeyInput(bool v) { m_AllowKeyInput = v; }
  bool ArchiveDirect() const { return m_ArchiveDirect; }
  void SetArchiveDirect(bool v) { m_ArchiveDirect = v; }
  bool AutoPageUpdate() const { return m_AutoPageUpdate; }
  void SetAutoPageUpdate(bool v) { m_AutoPageUpdate = v; }
  bool AutoWidth() const { return m_AutoWidth; }
  void SetAutoWidth(bool v) { m_AutoWidth = v; }
  TColor Color() const { return m_Color; }
  void SetColor(TColor c);
  bool DefaultBackgroundTiled() const { return m_DefaultBackgroundTiled; }
  void SetDefaultBackgroundTiled(bool v);
  TColor DefaultGridColor() const { return m_DefaultGridColor; }
  void SetDefaultGridColor(TColor c);
  float DefaultGridSize() const { return m_DefaultGridSize; }
  void SetDefaultGridSize(float v);
  float DefaultMarginLeft() const { return m_DefaultMarginLeft; }
  float DefaultMarginTop() const { return m_DefaultMarginTop; }
  float DefaultMarginRight() const { return m_DefaultMarginRight; }
  float DefaultMarginBottom() const { return m_DefaultMarginBottom; }
  void SetDefaultMarginLeft(float v);
  void SetDefaultMarginTop(float v);
  void SetDefaultMarginRight(float v);
  void SetDefaultMarginBottom(float v);
  TColor DefaultPageColor() const { return m_DefaultPageColor; }
  void SetDefaultPageColor(TColor c);
  float DefaultPageWidth() const { return m_DefaultPageWidth; }
  float DefaultPageHeight() const { return m_DefaultPageHeight; }
  void SetDefaultPageWidth(float v);
  void SetDefaultPageHeight(float v);
  TDeviceType Device() const { return m_Device; }
  void SetDevice(TDeviceType d) { m_Device = d; }
  int PageUpdateInterval() const { return m_PageUpdateInterval; }
  void SetPageUpdateInterval(int ms) { m_PageUpdateInterval = ms; }
  float PrinterDpm() const;
  TPrintQualityType PrintQuality() const { return m_PrintQuality; }
  void SetPrintQuality(TPrintQualityType q) { m_PrintQuality = q; }
  bool FontEmbedding() const { return m_FontEmbedding; }
  void SetFontEmbedding(bool v) { m_FontEmbedding = v; }
  // The fonts the document's text shapes share; it lives as long as the document.
  TdtpFontManager& FontManager() const { return *m_FontManager; }
  TColor HandleEdgeColor() const { return m_HandleEdgeColor; }
  void SetHandleEdgeColor(TColor c) { m_HandleEdgeColor = c; }
  TColor HandleColor() const { return m_HandleColor; }
  void SetHandleColor(TColor c) { m_HandleColor = c; }
  TdtpHandlePainterType HandlePainter() const { return m_HandlePainter; }
  void SetHandlePainter(TdtpHandlePainterType t) { m_HandlePainter = t; }
  TdtpHelperMethodType HelperMethod() const { return m_HelperMethod; }
  void SetHelperMethod(TdtpHelperMethodType m);
  int HintHidePause() const { return m_HintHidePause; }
  void SetHintHidePause(int v) { m_HintHidePause = v; }
  int HintPause() const { return m_HintPause; }
  void SetHintPause(int v) { m_HintPause = v; }
  int HintShortPause() const { return m_HintShortPause; }
  void SetHintShortPause(int v) { m_HintShortPause = v; }
  float HitSensitivity() const { return m_HitSensitivity; }
  void SetHitSensitivity(float v);
  // Pixel offsets that pixel hit tests sample around the mouse.
  const std::vector<TPoint>& HitOffsets() const { return m_HitOffsets; }
  TdtpHZScrollingType HotzoneScrolling() const { return m_HotzoneScrolling; }
  // A scrolling mode runs the edge-scrolling timer; hzsNoScroll frees it.
  void SetHotzoneScrolling(TdtpHZScrollingType v);
  TdtpViewerModeType Mode() const { return m_Mode; }
  void SetMode(TdtpViewerModeType m);
  TMultiSelectMethodType MultiSelectMethod() const { return m_MultiSelectMethod; }
  void SetMultiSelectMethod(TMultiSelectMethodType m) { m_MultiSelectMethod = m; }
  bool OptimizedPrinting() const { return m_OptimizedPrinting; }
  void SetOptimizedPrinting(bool v) { m_OptimizedPrinting = v; }
  // Polled between the bands of a print: once cancelled, the print stops with ECancelled
  // (platform/core/task_pool.h) before the next band reaches the printer. Not owned.
  const TCancel* PrintCancel() const { return m_PrintCancel; }
  void SetPrintCancel(const TCancel* cancel) { m_PrintCancel = cancel; }
  TdtpDocPerformanceType Performance() const { return m_Performance; }
  void SetPerformance(TdtpDocPerformanceType p) { m_Performance = p; }
  TStretchFilter Quality() const { return m_Quality; }
  void SetQuality(TStretchFilter q);
  bool ReadOnly() const { return m_ReadOnly; }
  void SetReadOnly(bool v);
  bool RenderAtScreenRes() const { return m_RenderAtScreenRes; }
  void SetRenderAtScreenRes(bool v);
  float RenderDpm() const { return m_RenderDpm; }
  void SetRenderDpm(float dpm);
  float RenderDPI() const { return m_RenderDpm * 25.4f; }
  void SetRenderDPI(float dpi) { SetRenderDpm(dpi / 25.4f); }
  TRulerUnits RulerUnits() const { return m_RulerUnits; }
  void SetRulerUnits(TRulerUnits u);
  bool ShowMargins() const { return m_ShowMargins; }
  void SetShowMargins(bool v);
  bool ShowHint() const { return m_ShowHint; }
  void SetShowHint(bool v) { m_ShowHint = v; }
  bool SnapToGrid() const { return m_SnapToGrid; }
  void SetSnapToGrid(bool v) { m_SnapToGrid = v; }
  float StepAngle() const { return m_StepAngle; }
  void SetStepAngle(float a) { m_StepAngle = a; }
  bool StoreThumbnails() const { return m_StoreThumbnails; }
  void SetStoreThumbnails(bool v) { m_StoreThumbnails = v; }
  int ThumbnailWidth() const { return m_ThumbnailWidth; }
  int ThumbnailHeight() const { return m_ThumbnailHeight; }
  void SetThumbnailWidth(int w);
  void SetThumbnailHeight(int h);
  bool UseClipboard() const { return m_UseClipboard; }
  void SetUseClipboard(bool v);
  TdtpViewStyleType ViewStyle() const { return m_ViewStyle; }
  void SetViewStyle(TdtpViewStyleType v);
  float ZoomPercent() const { return m_ZoomPercent; }

  // --- view: zoom, rulers, edge scrolling, hints --------------------------------------
  // Zooms by a factor keeping the document point at the window's centre in place (the
  // top-left stays put when the view was not scrolled).
  void ZoomBy(float factor);
  void ZoomIn();
  void ZoomOut();
  // Fits the current page's width into the window.
  void ZoomToWidth();
  // Fits the whole current page into the window; ZoomPercent then tells its share of the
  // window's width.
  void ZoomToPage();
  // 100 %, fitted to the width.
  void ResetZoom();
  // Counts relative to the zoom at which the page's width fits the window; nothing while
  // AutoWidth is off.
  void SetZoomPercent(float percent);
  // A changed width re-fits a view at 100 % when AutoWidth is on.
  void Resized() override;

  IRuler* RulerTop() const { return m_RulerTop; }
  IRuler* RulerLeft() const { return m_RulerLeft; }
  IRuler* RulerCorner() const { return m_RulerCorner; }
  void SetRulerTop(IRuler* ruler);
  void SetRulerLeft(IRuler* ruler);
  void SetRulerCorner(IRuler* ruler);
  // Units, the page's millimetre at the client origin and the scale, to every ruler.
  void UpdateRulers();
  // The rulers' hair lines at the pointer (client pixels).
  void SetRulerHairLines(TPoint clientPoint);

  // The pointer moved over the view (client pixels): feeds edge scrolling.
  void HotzonePointerMoved(TPoint clientPoint);
  bool HotzoneActive() const { return m_HotzoneActive; }

  // Arms the shape's hint after `delayMs` (nothing for a shape without a hint); any hint
  // shown before goes away.
  virtual void ShowShapeHint(TPoint clientPoint, TdtpShape* shape, int delayMs);
  virtual void HideShapeHint();
  TdtpShape* HintShape() const { return m_HintShape; }
  bool HintVisible() const { return m_HintVisible; }

protected:
  // No edge scrolling while a shape is being inserted or edited.
  virtual bool HotzoneBlocked() const { return false; }
  // A drag draws its outline in XOR: drawing it again erases it.
  virtual bool MoveOutlineShown() const { return false; }
  virtual void ToggleMoveOutline() {}
  void HotzoneStep();
  void HintTimerFired();
  // Timers live in the host: they go with the old host and come with the new one.
  void ReleaseViewTimers();
  void AcquireViewTimers();

  IRuler* m_RulerTop = nullptr;
  IRuler* m_RulerLeft = nullptr;
  IRuler* m_RulerCorner = nullptr;
  int m_LastResizeWidth = -1;
  int m_HotzoneTimer = 0;
  uint32_t m_HotzoneTick = 0;
  TPoint m_HotzonePointer, m_HotzoneLastPointer;
  float m_HotzoneAccumulator = 0;
  bool m_HotzoneActive = false;
  TdtpShape* m_HintShape = nullptr;
  TPoint m_HintPoint;
  int m_HintTimer = 0;
  bool m_HintVisible = false;

public:
  // --- events -------------------------------------------------------------------------
  TdtpDocNotifyEvent OnAnimate;
  TdtpCreateHandlePainterEvent OnCreateHandlePainter;
  TdtpDocNotifyEvent OnDocumentChanged;
  TdtpDocNotifyEvent OnUnsavedChange;
  TdtpShapeEvent OnFocusShape;
  TdtpLoadErrorEvent OnLoadError;
  TdtpPageEvent OnPageChanged;
  TdtpProgressEvent OnProgress;
  TdtpDocNotifyEvent OnSelectionChanged;
  TdtpShapeEvent OnShapeChanged;
  TdtpShapeEvent OnShapeDestroy;
  TdtpShapeEvent OnShapeEditClosed;
  TdtpShapeEvent OnShapeInsertClosed;
  TdtpDocNotifyEvent OnShapeListChanged;
  TdtpShapeXmlEvent OnShapeLoadAdditionalInfo;
  TdtpShapeXmlEvent OnShapeSaveAdditionalInfo;
  TdtpXmlEvent OnLoadAdditionalInfo;
  TdtpXmlEvent OnSaveAdditionalInfo;
  TdtpDocNotifyEvent OnUpdateScrollPosition;
  TdtpPaintEvent OnPaintBackground;
  TdtpPaintEvent OnPaintForeground;
  // The area (mm, in the shape's parent's frame) a single-line text edited in place keeps
  // its box inside: asked when the edit begins; false (or no handler) leaves it unbounded.
  std::function<bool(TdtpDocument* sender, TdtpShape* shape, TFloatRect& area)> OnGetEditArea;
  // Where a move of the selection's bodies by the mouse goes: asked with the delta (mm) the
  // pointer gives and whether Alt is held, it returns the delta to show and apply (guides the
  // shapes snap to). No handler moves them as the pointer says.
  std::function<TFloatPoint(TdtpDocument* sender, TFloatPoint delta, bool alt)> OnGuideMove;

  // One tick of the animate timer (50 ms); public so hosts and tests can drive it.
  void AnimateTimerTick();
  // True while a mouse interaction (or an edit in place) is in progress.
  virtual bool IsInteracting() const { return m_DragState != dsIdle; }

  // --- mouse and keyboard editing (document_mouse.cpp, document_keys.cpp) -------------
  TDragState DragState() const { return m_DragState; }
  // Leaving dsMoving drops the move, leaving dsRubberBand erases the band, leaving
  // dsInserting cancels the insertion.
  void SetDragState(TDragState value);
  int HitCode() const { return m_HitCode; }
  TdtpShape* HitShape() const { return m_HitShape; }
  // Handles of selected shapes first, then bodies, each from the top of the z-order.
  int HitTest(TPoint p, TdtpShape*& shape);
  // The size cursor of a handle, turned with the shape; other codes give the view's cursor.
  int HandleCursor(const TdtpShape* shape, int code) const;
  // Arms a mouse insertion of a prepared shape (the document owns it from now on).
  // Raises "Threading error (working already)" while busy.
  void InsertTextByMouse(std::unique_ptr<TdtpShape> shape);
  void InsertShapeByMouse(std::unique_ptr<TdtpShape> shape);
  TdtpShape* PreparedShape() const { return m_PreparedShape.get(); }
  // The insertion rectangle and the rubber band in client pixels (empty when not shown).
  TRect InsertionRect() const;
  TRect BandRect() const;
  // What the view shows over the page (client pixels): the handles of the selection (and
  // of the edited shape), then the outline of a move, the band or the insertion outline.
  // Nothing when read-only.
  void PaintHandles(TCanvas& canvas);
  void PaintDragOutlines(TCanvas& canvas);
  // Input from the window; coordinates are client pixels.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void DblClick();
  void KeyDown(uint16_t& key, TShiftState shift);
  void KeyPress(char16_t& key);
  void KeyUp(uint16_t& key, TShiftState shift);
  // Moves the selection by (dx, dy) mm as the arrow keys do: presses that follow each other
  // with nothing else changed in between are one undo step. Shapes that may not move stay.
  void NudgeSelection(float dx, float dy);
  // How far one arrow press moves the selection (mm): one grid step while snapping to the
  // grid, else 0.5 mm; with Shift 5 mm (in whole grid steps while snapping).
  float NudgeStep(bool shift);
  // Selects the next selectable shape of the current page after the focused one (Tab), or
  // the one before it; from nothing, the first or the last.
  void SelectNextShape(bool forward);
  // The popup menu for a right click: the edited shape's, the focused shape's or the view's.
  void ContextPopup(int x, int y);
  // The built-in Cut/Copy/Paste menu of an edited shape without its own: cbCut, cbCopy or
  // cbPaste.
  void EditMenuCommand(char16_t key);
  // Whether the last popup request was for that built-in menu.
  bool EditMenuPopup() const { return m_EditMenuPopup; }
  std::function<void(TdtpDocument*sender, TMouseButton button, TShiftState shift, int x, int y)>
      OnMouseDown, OnMouseUp;

protected:
  bool SnapActive(bool alt) const;
  TFloatPoint SnapDocPoint(TFloatPoint p, bool snap) const;
  void DrawMoveOutline(TFloatPoint delta);
  void EraseMoveOutline();
  void EndMove(bool commit);
  void DrawBand();
  void DrawInsertion(TFloatPoint delta);
  void CommitInsertion();
  void CancelInsertion();
  void RepaintRect(const TRect& r);
  bool AltDown(TShiftState shift) const;
  TDragState m_DragState = dsIdle;
  int m_HitCode = 0;
  TdtpShape* m_HitShape = nullptr;
  TFloatPoint m_DragStart;
  TFloatPoint m_DragDelta;
  std::unique_ptr<TdtpShape> m_PreparedShape;
  bool m_PreparedIsText = false;
  bool m_DoubleClicked = false;
  bool m_OutlineShown = false;
  bool m_OutlineAlt = false;
  bool m_BandShown = false;
  bool m_InsertionShown = false;
  TShiftState m_MouseButtons = 0;
  TShiftState m_LastShift = 0;
  TPoint m_MousePos;
  bool m_EditMenuPopup = false;
  // What the undo list looked like after the last arrow nudge: a nudge finding it so
  // continues that step.
  struct TNudgeMark {
    const void* LastRecord = nullptr;
    int64_t Position = -1;
    int64_t Saved = -1;
    std::vector<int32_t> Shapes;
  } m_NudgeMark;
  bool NudgeContinues(const std::vector<int32_t>& shapes) const;

protected:
  void SetDefaults();
  void FirePageChanged(TdtpPage* page);
  void ApplyCursor(int cursor);
  void ConnectCurrentPage();
  void DisconnectCurrentPage();
  void MarkDefaultThumbnailsDirty();
  // WindowLeft and WindowTop follow the scroll position; OnUpdateScrollPosition reports it.
  void ScrollPositionChanged() override;
  // The selected shapes of the current page in z-order.
  std::vector<TdtpShape*> Selection() const;
  template <class Edge, class Target> void AlignEdges(Edge edge, Target target);
  // Takes the newest group off a list and executes it newest first.
  bool RunGroup(std::deque<TdtpCommandPtr>& from);
  // Files the record that brings the current page layout back (undo or redo list).
  void RecordPageLayout();
  void ApplyPageLayout(const std::vector<TPageLayoutEntry>& layout);
  bool ExecuteLayoutCommand(const TdtpCommand& cmd);
  // The ID of the document's own records (shape IDs are positive).
  static constexpr int32_t kPageLayoutID = -1;
  std::string ClipboardContent() const;
  // Saves the settings and pages into the card's container, then lets `write` put the
  // container where it goes. Only then is the document saved: a failure on the way leaves
  // its changed state and its undo list as they were.
  void SaveArchive(const std::function<void(TvqStorage&)>& write);
  void SaveCopyArchive(const std::function<void(TvqStorage&)>& write, bool drawing = false);
  // Writes the settings and the pages that changed or were never stored into the
  // container, changing no flag.
  void WriteArchiveParts(bool drawing = false);
  // What a finished save makes of the document: not modified, every page stored, and the
  // undo list cleared unless UndoPastSave keeps it (with the saved state marked in it).
  void MarkSaved();
  // The first member: destroyed last, after the pages and undo records whose shapes still
  // hold fonts of it.
  std::unique_ptr<TdtpFontManager> m_FontManager;
  int m_PrintProgressCount = 0;
  int m_PrintProgressTotal = 0;
  // Released explicitly before the storage container it may write to.
  std::unique_ptr<TdtpBitmapResource> m_DefaultBgrImage;
  void DefaultBgrChanged();
  void ReadDefaultBgrImage(xml::TXmlNode element);

  int m_AnimateTimer = 0;
  bool m_InAnimate = false;
  bool m_InUpdateScrollRange = false;

  std::vector<std::unique_ptr<TdtpPage>> m_Pages;
  int m_CurrentPageIndex = -1;
  TdtpPage* m_ConnectedPage = nullptr;

  int32_t m_NextShapeID = 0;
  uint64_t m_Serial = 0;
  int m_LoadingCount = 0;
  bool m_Modified = false;
  uint32_t m_LastModifiedTick = 0;
  std::unique_ptr<TvqStorage> m_OwnStorage;
  std::string m_CardFileName;
  std::string m_LayoutTag;
  int m_ApplyingLayout = 0;
  bool m_OutsideFilesAllowed = true;
  std::vector<TOutsideFile> m_OutsideFiles;
  std::map<std::string, size_t> m_OutsideFileIndex; // resolved + '\n' + stored
  IStreamStorage* m_Storage = nullptr;
  TdtpShape* m_EditShape = nullptr;
  TdtpShape* m_FocusedShape = nullptr;
  std::string m_ClipboardText;
  TdtpPage* m_ClipboardSourcePage = nullptr;
  std::string m_Version = "2.7.1";

  float m_ScreenDpm = kDpm150;
  float m_WindowLeft = 0;
  float m_WindowTop = 0;
  float m_ZoomPercent = 100;

  int m_UpdateCount = 0;
  bool m_PendingShapeChanged = false;
  bool m_PendingSelectionChanged = false;
  bool m_PendingFocusShape = false;
  int m_BusyCount = 0;
  int m_PrintingCount = 0;

  int m_UndoGroupDepth = 0;
  bool m_GroupHasCommand = false;
  int m_UndoDisableCount = 0;
  bool m_UndoEnabled = true;
  bool m_UndoPastSave = false;
  bool m_RecordingRedo = false;
  int m_UndoExecuting = 0;
  bool m_Redoing = false;
  std::deque<TdtpCommandPtr> m_UndoList;
  std::deque<TdtpCommandPtr> m_RedoList;
  int64_t m_UndoSize = 0;
  // The undo position counts groups: the state at the bottom of the undo list is
  // m_UndoBottom, each group on the list one step above it. m_SavedPosition is the
  // position of the saved state, kSavedStateLost when undo and redo cannot reach it.
  static constexpr int64_t kSavedStateLost = INT64_MIN;
  int64_t m_UndoBottom = 0;
  int64_t m_UndoGroups = 0;
  int64_t m_SavedPosition = 0;
  // The saved state an edit in place began at (kSavedStateLost when it began elsewhere, or
  // something unrecorded besides the edit's keys changed the card since): the keys change
  // the shape without undo records, and the end of the edit takes their changes back or
  // records them as one step, so the saved state is where it was.
  int64_t m_EditFromSaved = kSavedStateLost;
  bool m_UnsavedReported = false;
  // Fires OnUnsavedChange when HasUnsavedChanges() differs from what was last reported.
  void CheckUnsaved();

  bool m_AllowKeyInput = true;
  bool m_ArchiveDirect = false;
  bool m_AutoPageUpdate = false;
  bool m_AutoWidth = true;
  TColor m_Color = clAppWorkSpace;
  int m_ControlCursor = crDefault;
  bool m_DefaultBackgroundTiled = false;
  TColor m_DefaultGridColor = 0xFFFFC0;
  float m_DefaultGridSize = 5;
  float m_DefaultMarginLeft = 10, m_DefaultMarginTop = 10, m_DefaultMarginRight = 10,
        m_DefaultMarginBottom = 10;
  TColor m_DefaultPageColor = 0xFFFFFF;
  float m_DefaultPageWidth = 210, m_DefaultPageHeight = 297;
  TDeviceType m_Device = dtScreen;
  int m_PageUpdateInterval = 2000;
  TPrintQualityType m_PrintQuality = pqLow;
  bool m_FontEmbedding = false;
  TColor m_HandleEdgeColor = 0;
  TColor m_HandleColor = 0xFFFFFF;
  TdtpHandlePainterType m_HandlePainter = hpW2K3Handle;
  TdtpHelperMethodType m_HelperMethod = hmNone;
  int m_HintHidePause = 2500, m_HintPause = 500, m_HintShortPause = 50;
  float m_HitSensitivity = 1.0f;
  std::vector<TPoint> m_HitOffsets;
  void BuildHitOffsets();
  TdtpHZScrollingType m_HotzoneScrolling = hzsNoScroll;
  TdtpViewerModeType m_Mode = vmEdit;
  TMultiSelectMethodType m_MultiSelectMethod = msmSimple;
  bool m_OptimizedPrinting = false;
  const TCancel* m_PrintCancel = nullptr;
  TdtpDocPerformanceType m_Performance = dpMemoryOverSpeed;
  TStretchFilter m_Quality = sfLinear;
  bool m_ReadOnly = false;
  bool m_RenderAtScreenRes = false;
  float m_RenderDpm = kDpm150;
  TRulerUnits m_RulerUnits = ruMilli;
  bool m_ShowMargins = true;
  bool m_ShowHint = false;
  bool m_SnapToGrid = false;
  float m_StepAngle = 0;
  bool m_StoreThumbnails = true;
  int m_ThumbnailWidth = 80, m_ThumbnailHeight = 60;
  bool m_UseClipboard = true;
  TdtpViewStyleType m_ViewStyle = vsPrintLayout;
};

// Brackets that close when the bracketed work throws; an unbalanced close still raises.
class TUpdateGuard {
public:
  explicit TUpdateGuard(TdtpDocument& d) : m_Doc(d) { m_Doc.BeginUpdate(); }
  ~TUpdateGuard() noexcept(false);
  TUpdateGuard(const TUpdateGuard&) = delete;
  TUpdateGuard& operator=(const TUpdateGuard&) = delete;

private:
  TdtpDocument& m_Doc;
};

// The undo guards also take an optional document (a shape without one records nothing).
class TUndoGuard {
public:
  explicit TUndoGuard(TdtpDocument& d) : TUndoGuard(&d) {}
  explicit TUndoGuard(TdtpDocument* d) : m_Doc(d) {
    if (m_Doc) m_Doc->BeginUndo();
  }
  ~TUndoGuard() noexcept(false);
  TUndoGuard(const TUndoGuard&) = delete;
  TUndoGuard& operator=(const TUndoGuard&) = delete;

private:
  TdtpDocument* m_Doc;
};

class TDisableUndoGuard {
public:
  explicit TDisableUndoGuard(TdtpDocument& d) : TDisableUndoGuard(&d) {}
  explicit TDisableUndoGuard(TdtpDocument* d) : m_Doc(d) {
    if (m_Doc) m_Doc->DisableUndo();
  }
  ~TDisableUndoGuard() {
    if (m_Doc) m_Doc->EnableUndo();
  }
  TDisableUndoGuard(const TDisableUndoGuard&) = delete;
  TDisableUndoGuard& operator=(const TDisableUndoGuard&) = delete;

private:
  TdtpDocument* m_Doc;
};

class TBusyGuard {
public:
  TBusyGuard(TdtpDocument& d, int cursor) : m_Doc(d) { m_Doc.BeginBusy(cursor); }
  ~TBusyGuard() { m_Doc.EndBusy(); }
  TBusyGuard(const TBusyGuard&) = delete;
  TBusyGuard& operator=(const TBusyGuard&) = delete;

private:
  TdtpDocument& m_Doc;
};

class TLoadingGuard {
public:
  explicit TLoadingGuard(TdtpDocument& d) : m_Doc(d) { m_Doc.BeginLoading(); }
  ~TLoadingGuard() { m_Doc.EndLoading(); }
  TLoadingGuard(const TLoadingGuard&) = delete;
  TLoadingGuard& operator=(const TLoadingGuard&) = delete;

private:
  TdtpDocument& m_Doc;
};

class TPrintingGuard {
public:
  explicit TPrintingGuard(TdtpDocument& d) : m_Doc(d) { m_Doc.BeginPrinting(); }
  ~TPrintingGuard() noexcept(false);
  TPrintingGuard(const TPrintingGuard&) = delete;
  TPrintingGuard& operator=(const TPrintingGuard&) = delete;

private:
  TdtpDocument& m_Doc;
};

// "Page%.4d.xml" and "Thumb%.4d.bmp" for a 1-based page number.
std::string PagePartName(int number);
std::string ThumbPartName(int number);

} // namespace dtp
