#pragma once
// The base of everything that stands on a page, and of the page itself: a rectangle in
// millimetres placed in its parent's frame, turned about its top-left corner, optionally
// mirrored and flipped, owning an ordered list of children that live in its own frame.
//
// The object model (engine/model) is the one floor whose classes know each other: a page is
// a shape, a shape asks its document, the document owns pages, effects live in a shape's
// chain. Headers forward-declare, .cpp files include. Below it (platform/, codecs, sampler,
// font, persistence) nothing includes the model; above it, every concrete kind
// (engine/kinds/...) knows the model and not the other kinds, and engine_classes.cpp alone
// names them all.
//
// Writing a subclass
// ------------------
// - Identity: a static StaticClassName() and an override of ClassName() returning it; a
//   default constructor that gives every field its new-shape value; register the class in
//   engine/engine_classes.cpp (RegisterShapeClass<T>()), nowhere else.
// - Setters follow one order, and the order is behaviour: compare with the stored value
//   and return when equal; record undo (RecordFloatUndo / RecordIntegerUndo / ... with
//   ckProperty and the property's name, carrying the OLD value); store; Invalidate() (and
//   InvalidateCache() when the cached picture changes); Changed(). A property that undo can
//   restore must also be known to SetPropertyByName (override it, fall back to the base).
// - Geometry goes through SetBounds / SetBoundsAndAngle, never through the fields; override
//   SetDocSize / SetDocPosition / SetDocAngle to react, calling the base first.
// - Overrides that must call the base: Assign (the base copies through the binary form
//   and then AssignEvents), Clear (base last, it deletes the children), SetDocument and
//   SetParent (base first), GetResourceNames (base first, then the subclass's parts),
//   AdjustMargins (base first, then widen), PostProcess (run the subclass's work, then the
//   base's mirror/flip), ExecuteCommand (handle the subclass's own kinds, else return the
//   base's answer), SetPropertyByName (own names first, else the base's).
// - Persistence: SaveToXml calls the base first (ClassName, the common values, then one
//   "Shape" element per child, then the document's OnShapeSaveAdditionalInfo) and appends
//   its own values; LoadFromXml calls the base first (which disables undo, Clear()s,
//   raises on a missing node, reads the common values and the children) and then reads its
//   own values, each with the default the writer leaves out. A value that does not parse
//   reads as its default; a child that fails to load is reported through ReportError and
//   dropped, the rest of the shape loads. TdtpPage is the one exception: it writes its
//   page values before the base's.
// - Protected fields a subclass may write directly: m_CacheBitmap and m_CacheDpm (through
//   the render pipeline), m_OuterLeft/Top/Right/Bottom (from AdjustMargins via
//   UpdateMargins), m_HandlePainter (from UpdateHandles, through EnsureHandlePainter),
//   m_AspectRatio (before LockAspect), m_InsertCursor, and its own fields while loading.
//   Geometry, selection, document, parent, ID and the child list are written only by the
//   base's operations.
// - Rendering: Paint draws into a cache bitmap in the shape's frame at the context's
//   resolution; UsesCanvas() true makes the pipeline hand a TCanvas to PaintCanvas
//   instead. A shape is drawn through its cache when it is turned, translucent, always
//   cached or HasBitmapEffects(); override HasBitmapEffects, not NeedsCache.
// - A shape without a document works: undo records, notifications and repaints are then
//   skipped, IDs stay 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/command.h"
#include "engine/model/device_context.h"
#include "engine/model/handles.h"
#include "engine/sampler/transform.h"
#include "platform/core/geometry.h"
#include "platform/host/host.h"
#include "platform/raster/bitmap32.h"
#include "platform/xml/xml.h"

namespace dtp {

class TdtpDocument;
class TdtpResource;
class TdtpShape;
class TCanvas;
class IDocumentHost;

// The smallest rectangle holding both.
TRect UnionRect(const TRect& a, const TRect& b);

// A polygon of screen pixels; a pixel belongs to it when its centre lies inside by the
// even-odd rule.
struct TPolygonRegion {
  std::vector<TFloatPoint> Points;
  bool Contains(TPoint p) const;
  bool Empty() const { return Points.size() < 3; }
};

using Bytes = std::vector<uint8_t>;

// Bits of TdtpShape::Anchors: how a child follows its grouped parent's resize.
enum TShapeAnchor : uint16_t {
  saDefault = 0x001,
  saPosXProp = 0x002,
  saPosYProp = 0x004,
  saSizeXProp = 0x008,
  saSizeYProp = 0x010,
  saLeftLock = 0x020,
  saTopLock = 0x040,
  saRightLock = 0x080,
  saBottomLock = 0x100,
};
using TShapeAnchors = uint16_t;
constexpr TShapeAnchors kDefaultAnchors = saDefault | saLeftLock | saTopLock;

// Handle kinds of interactive dragging; 12 and above belong to subclasses.
enum THandleKind : int32_t {
  hkNone = 0,
  hkBody = 1,
  hkTopLeft = 2,
  hkLeft = 3,
  hkBottomLeft = 4,
  hkBottom = 5,
  hkBottomRight = 6,
  hkRight = 7,
  hkTopRight = 8,
  hkTop = 9,
  hkRotate = 10,
  hkPoint = 11,
  hkCustom = 12,
};

struct TFloatSizeConstraint {
  float MinHeight = 0;
  float MinWidth = 0;
  float MaxHeight = 0;
  float MaxWidth = 0;
};

using TNotifyEvent = std::function<void(TdtpShape* sender)>;

// The class registry: a shape class is its name and a factory.
//
// Safe from any thread: guarded by a reader-writer lock, lookups share it. The engine's
// classes are registered by the first lookup, whichever thread makes it, once for the
// process (class_provider.h); classes registered by hand (tests, hosts) are registered
// before any worker starts. Entries never move or go away.
struct TShapeClassHolder {
  std::string Name;
  std::function<std::unique_ptr<TdtpShape>()> Create;
};

// Appends the class unless a class of that name is listed. Returns the entry.
const TShapeClassHolder* RegisterShapeClass(std::string name,
                                            std::function<std::unique_ptr<TdtpShape>()> create);
template <class T> const TShapeClassHolder* RegisterShapeClass() {
  return RegisterShapeClass(T::StaticClassName(), [] { return std::make_unique<T>(); });
}
// Case-sensitive; an unknown name gives the entry of TdtpShape itself.
const TShapeClassHolder* FindShapeClass(std::string_view name);
std::unique_ptr<TdtpShape> CreateShape(std::string_view className);

class TdtpShape {
public:
  TdtpShape();
  virtual ~TdtpShape();
  TdtpShape(const TdtpShape&) = delete;
  TdtpShape& operator=(const TdtpShape&) = delete;

  static std::string StaticClassName() { return "TdtpShape"; }
  virtual std::string ClassName() const { return StaticClassName(); }

  // --- virtual operations -------------------------------------------------------------
  // Copies another shape (of any class) through its binary form, then its events; copying
  // a shape onto itself does nothing.
  virtual void Assign(const TdtpShape& source);
  virtual int ShapeCount() const { return static_cast<int>(m_Shapes.size()); }
  // Null for an index out of range.
  virtual TdtpShape* Shapes(int i) const;
  virtual void SetDocHeight(float h);
  virtual void SetDocLeft(float x);
  virtual void SetDocTop(float y);
  virtual void SetDocWidth(float w);
  virtual void SetMasterAlpha(int a);
  // Appends the names of the container parts the shape and its children use.
  virtual void GetResourceNames(std::vector<std::string>& list) const;
  // Appends every resource (picture, clip-art, texture) of the shape, its effects and its
  // children, each bound to the shape's document.
  virtual void GetResources(std::vector<TdtpResource*>& list) const;
  // Undo records carry the OLD value in its text form; without a document, or while undo
  // and redo recording are both off, nothing is recorded. A null child records nothing.
  virtual void RecordStyleUndo(TdtpCommandKind kind, const std::string& name, uint8_t style);
  virtual void RecordFloatUndo(TdtpCommandKind kind, const std::string& name, float value);
  virtual void RecordIntegerUndo(TdtpCommandKind kind, const std::string& name, int64_t value);
  virtual void RecordUndo(TdtpCommandKind kind, const std::string& name, const std::string& text);
  virtual void RecordBooleanUndo(TdtpCommandKind kind, const std::string& name, bool value);
  virtual void RecordShapeUndo(TdtpCommandKind kind, TdtpShape* child);
  virtual TFloatPoint SnapPoint(TFloatPoint p) const;
  virtual void AssignEvents(const TdtpShape& source);
  virtual void FreeCache();
  virtual bool ConstrainSize(float& w, float& h) const;
  virtual bool ConstrainPosition(float& x, float& y, float w, float h) const;
  // Handles of kind hkCustom and above: the subclass turns the drag into offsets, angle and
  // scale; the base leaves them unchanged.
  virtual void DragCustomHandle(float& dx, float& dy, THandleKind kind, TFloatPoint delta,
                                float& dAngle, float& sy, float& sx);
  virtual void Changed();
  virtual void UpdateHandles();
  virtual void Pasted() {}
  virtual void Loaded() {}
  virtual void Animate() {}
  virtual void DblClick();
  virtual void EndEdit(bool /*flag*/) {}
  virtual void ReportError(const std::string& text);
  virtual void FitToShapes();
  virtual bool HasBitmapEffects() const { return m_Mirrored || m_Flipped; }
  virtual std::string GetDisplayName() const { return m_Name; }
  virtual TFloatPoint GetPasteOffset() const { return {10, 10}; }
  virtual TFloatRect GetShapesBounds() const;
  // Rendering hooks; the base paints nothing.
  virtual void PaintCanvas(TCanvas& /*canvas*/, const TDeviceContext& /*context*/) {}
  virtual void Paint(TBitmap32& /*bitmap*/, const TDeviceContext& /*context*/) {}
  virtual void AfterPaint(TBitmap32& /*bitmap*/, const TDeviceContext& /*context*/) {}
  virtual void PaintOverlay(TBitmap32& /*bitmap*/, const TFloatRect& /*area*/) {}
  // Mirrors and flips the finished cache; effect shapes run their effects first.
  virtual void PostProcess(TBitmap32& bitmap, const TDeviceContext& context);
  virtual bool NeedsCache() const;

  // --- screen areas and hit tests (client pixels of the document window) --------------
  virtual TRect GetScreenRect() const;
  virtual TPolygonRegion GetScreenRegion() const;
  virtual TPolygonRegion GetDeviceRegion() const;
  virtual TRect GetScreenBounds();
  virtual bool HitTest(TPoint p);
  virtual bool HitTestDeep(TPoint p, TdtpShape*& shape);
  virtual bool HitTestOpaque(TPoint p);
  // The kind of the handle under a client point (and DragHandle set to its index); hkNone
  // for a shape that is not selected, a point off every handle, or a handle the shape's
  // Allow* flags refuse.
  virtual THandleKind HitTestHandle(TPoint p);
  virtual void SetDocAngle(float a);
  virtual void SetDocPosition(float x, float y);
  virtual void SetDocSize(float w, float h);
  // Attaching to a document gives the shape and its children new IDs; null detaches.
  virtual void SetDocument(TdtpDocument* doc);
  virtual void SetModified(bool flag);
  virtual void SetName(const std::string& text);
  virtual void SetParent(TdtpShape* shape);
  // Sets a property from its text form (names without regard to case); true when the name
  // was known, also when its text did not parse (the property then stays as it was).
  virtual bool SetPropertyByName(std::string_view name, std::string_view text);
  virtual void SetDeviceTransform(const TAffineMatrix& m) { m_DeviceTransform = m; }
  virtual void AdjustMargins(float& left, float& top, float& bottom, float& right) const;
  virtual int StorageMode() const { return 3; }
  virtual void SetStorageMode(int /*value*/) {}
  virtual void SetBoundsConstrained(float x, float y, float w, float h);
  virtual void ApplyDrag();
  virtual void SetBoundsFromRect(const TFloatRect& r);
  // Called once a shape inserted by dragging out `r` (page mm) is on its page: a kind whose
  // size follows its content fits that content into the rectangle. Nothing by default.
  virtual void FitToInsertedRect(const TFloatRect& /*r*/) {}
  // Whether resizing scales the shape as a whole (a heading's letters): its side handles
  // then keep the aspect and a corner follows the pointer along the diagonal.
  virtual bool ScalesWithFont() const { return false; }
  virtual void ApplyConstraints();
  virtual void FreeCaches();
  virtual void Clear();
  virtual void BeginEdit();
  virtual void LockAspect();
  virtual void Inflate(float dx, float dy);
  virtual void Repaint();
  // Raises EDtpError "XML Node is not assigned" for a missing node (after clearing the
  // children); unreadable values read as their defaults.
  virtual void LoadFromXml(xml::TXmlNode node);
  virtual void SaveToXml(xml::TXmlNode node) const;
  virtual void RebuildAll();
  virtual void SetCurbAll(float m) { SetCurb(m, m, m, m); }
  virtual void SetCurb(float left, float top, float right, float bottom);
  virtual void SetBounds(float x, float y, float w, float h);
  virtual void SetBoundsAndAngle(float x, float y, float w, float h, float a);
  virtual void CentreAt(float x, float y);
  // The child list. A null child is not added (-1); an index out of range deletes nothing;
  // InsertShape clamps its index; ExtractShape and RemoveShape of a shape that is not a
  // child give null and -1; ExchangeShapes of an index out of range does nothing.
  virtual int AddShape(std::unique_ptr<TdtpShape> child);
  virtual void ClearShapes();
  virtual void DeleteShape(int i);
  virtual void ExchangeShapes(int i, int j);
  virtual std::unique_ptr<TdtpShape> ExtractShape(TdtpShape* child);
  virtual int IndexOfShape(const TdtpShape* child) const;
  virtual void InsertShape(int i, std::unique_ptr<TdtpShape> child);
  virtual int RemoveShape(TdtpShape* child);
  // Restores what an undo record names when its ID is this shape's or a descendant's;
  // false when no shape of this subtree has that ID. Unknown kinds are consumed.
  virtual bool ExecuteCommand(const TdtpCommand& command);
  virtual bool UsesCanvas() const { return false; }

  // The outline the shape shows while it is being inserted by mouse: a dotted XOR rectangle
  // in the colour (drawn twice, it is gone). Lines draw their diagonal instead.
  virtual void DrawDragRect(TCanvas& canvas, const TRect& r, TColor color);

  // --- in-place editing ---------------------------------------------------------------
  // While the document edits the shape (EditShape), it hands the user's keys and mouse
  // here; the base ignores them. Coordinates are client pixels.
  virtual void KeyDown(uint16_t& /*key*/, TShiftState /*shift*/) {}
  virtual void KeyPress(char16_t& /*key*/) {}
  virtual void KeyUp(uint16_t& /*key*/, TShiftState /*shift*/) {}
  virtual void EditDblClick() {}
  virtual void EditMouseDown(TMouseButton /*button*/, TShiftState /*shift*/, int /*x*/, int /*y*/) {
  }
  virtual void EditMouseMove(TShiftState /*shift*/, int /*x*/, int /*y*/) {}
  virtual void EditMouseUp(TMouseButton /*button*/, TShiftState /*shift*/, int /*x*/, int /*y*/) {}
  // Paints what the selection shows of the shape onto the view's canvas (client pixels);
  // text shapes in editing paint their selected characters and the caret. The base
  // refreshes its handles and lets its handle painter paint them.
  virtual void PaintSelection(TCanvas& canvas);

  // Template children: a placeholder group in front of the children (index 0), shown while
  // the shape has nothing of its own to show.
  void AddPlaceHolder();
  void SetPlaceHolderVisible(bool flag);

  // Creates an instance of the class the element names (an unknown name gives a plain
  // TdtpShape) and lets it read the element; a missing node raises EDtpError.
  static std::unique_ptr<TdtpShape> CreateFromXml(xml::TXmlNode node);

  // --- frames -------------------------------------------------------------------------
  TFloatPoint LocalToParent(TFloatPoint p) const;
  TFloatPoint ParentToLocal(TFloatPoint p) const;
  TFloatPoint LocalToDoc(TFloatPoint p) const;
  TFloatPoint DocToLocal(TFloatPoint p) const;
  TFloatPoint DocDeltaToLocal(TFloatPoint d) const;
  TFloatPoint LocalToScreen(TFloatPoint p) const;
  TFloatPoint ScreenToLocal(TFloatPoint p) const;
  TFloatPoint LocalToDevice(TFloatPoint p) const { return ApplyMatrix(m_DeviceTransform, p); }
  int DeviceLeft() const;
  int DeviceTop() const;
  int DeviceRight() const;
  int DeviceBottom() const;
  // A point of the shape's frame in cache pixels; (−1, −1) without a valid cache.
  TFloatPoint LocalToCachePixel(TFloatPoint p) const;
  TFloatPoint ScreenToCachePixel(TFloatPoint p) const {
    return LocalToCachePixel(ScreenToLocal(p));
  }

  TFloatRect GetBoundingBox(bool withMargins) const;
  float BoxLeft() const { return GetBoundingBox(false).Left; }
  float BoxTop() const { return GetBoundingBox(false).Top; }
  float BoxRight() const { return GetBoundingBox(false).Right; }
  float BoxBottom() const { return GetBoundingBox(false).Bottom; }
  void SetBoxLeft(float x);
  void SetBoxTop(float y);
  void SetBoxRight(float x);
  void SetBoxBottom(float y);

  void SetPosition(float x, float y) { SetBounds(x, y, m_DocWidth, m_DocHeight); }
  void RotateAroundCentre(float a);

  // --- interactive dragging -----------------------------------------------------------
  // Proposes the geometry of a drag by `delta` (document frame) on a handle of `kind`;
  // `toggle` inverts angle snapping. Returns the preview matrix of the shape's frame.
  TAffineMatrix DragPreview(TFloatPoint delta, THandleKind kind, bool toggle);

  // --- change notification ------------------------------------------------------------
  // Changed() inside a bracket is reported once when the outermost bracket closes; an
  // unbalanced EndUpdate raises EDtpError.
  void BeginUpdate() { ++m_UpdateCount; }
  void EndUpdate();
  void Invalidate();
  void InvalidateCache();
  void Rebuild();
  void UpdateMargins();

  // --- binary form --------------------------------------------------------------------
  // The shape's XML and the bytes of the container parts it uses, for undo and clipboard.
  Bytes SaveToString() const;
  // Validates the whole form before it touches the shape: a form whose lengths lie raises
  // EStreamError and leaves the shape as it was.
  // No bytes: nothing happens.
  void LoadFromString(const Bytes& bytes);

  // --- properties ---------------------------------------------------------------------
  bool AllowEdit() const { return m_AllowEdit; }
  void SetAllowEdit(bool v) { m_AllowEdit = v; }
  bool AllowDelete() const { return m_AllowDelete; }
  void SetAllowDelete(bool v) { m_AllowDelete = v; }
  bool AllowResize() const { return m_AllowResize; }
  void SetAllowResize(bool v) { m_AllowResize = v; }
  bool AllowMove() const { return m_AllowMove; }
  void SetAllowMove(bool v) { m_AllowMove = v; }
  bool AllowRotate() const { return m_AllowRotate; }
  void SetAllowRotate(bool v) { m_AllowRotate = v; }
  bool AllowSelect() const { return m_AllowSelect; }
  void SetAllowSelect(bool v);
  bool CanSelect() const { return m_AllowSelect; }
  TShapeAnchors Anchors() const { return m_Anchors; }
  void SetAnchors(TShapeAnchors a);
  float AspectRatio() const { return m_AspectRatio; }
  void SetAspectRatio(float r) { m_AspectRatio = r; }
  bool Fixed() const { return m_Fixed; }
  void SetFixed(bool v) { m_Fixed = v; }
  float CacheDpm() const { return m_CacheDpm; }
  TBitmap32* CacheBitmap() const { return m_CacheBitmap.get(); }
  // The render pipeline builds and reuses the cache.
  TBitmap32& EnsureCacheBitmap();
  void SetCacheDpm(float dpm) { m_CacheDpm = dpm; }
  float OuterLeft() const { return m_OuterLeft; }
  float OuterTop() const { return m_OuterTop; }
  float OuterRight() const { return m_OuterRight; }
  float OuterBottom() const { return m_OuterBottom; }
  TFloatSizeConstraint& Constraints() { return *m_Constraints; }
  const TFloatSizeConstraint& Constraints() const { return *m_Constraints; }
  float DocAngle() const { return m_DocAngle; }
  float AngleCos() const { return m_AngleCos; }
  float AngleSin() const { return m_AngleSin; }
  float DocLeft() const { return m_DocLeft; }
  float DocTop() const { return m_DocTop; }
  float DocWidth() const { return m_DocWidth; }
  float DocHeight() const { return m_DocHeight; }
  TdtpDocument* Document() const { return m_Document; }
  // The host showing the shape's document, or none.
  IDocumentHost* DocumentHost() const;
  float DragAngle() const { return m_DragAngle; }
  int DragHandle() const { return m_DragHandle; }
  void SetDragHandle(int h) { m_DragHandle = h; }
  float DragLeft() const { return m_DragLeft; }
  float DragTop() const { return m_DragTop; }
  float DragWidth() const { return m_DragWidth; }
  float DragHeight() const { return m_DragHeight; }
  const TAffineMatrix& DragTransform() const { return m_DragTransform; }
  void SetDragTransform(const TAffineMatrix& m) { m_DragTransform = m; }
  bool Flipped() const { return m_Flipped; }
  void SetFlipped(bool v);
  bool Grouped() const { return m_Grouped; }
  void SetGrouped(bool v);
  TdtpHandlePainter* HandlePainter() const { return m_HandlePainter.get(); }
  void SetHandlePainter(std::unique_ptr<TdtpHandlePainter> p) { m_HandlePainter = std::move(p); }
  const std::string& Hint() const { return m_Hint; }
  void SetHint(std::string h) { m_Hint = std::move(h); }
  std::string HintText() const { return m_Hint.empty() ? GetDisplayName() : m_Hint; }
  bool WantsHint() const;
  int16_t InsertCursor() const { return m_InsertCursor; }
  void SetInsertCursor(int16_t c) { m_InsertCursor = c; }
  const TAffineMatrix& DeviceTransform() const { return m_DeviceTransform; }
  int MasterAlpha() const { return m_MasterAlpha; }
  bool Mirrored() const { return m_Mirrored; }
  void SetMirrored(bool v);
  bool Modified() const { return m_Modified; }
  bool AlwaysCached() const { return m_AlwaysCached; }
  void SetAlwaysCached(bool v) { m_AlwaysCached = v; }
  bool ChangePending() const { return m_ChangePending; }
  TdtpShape* Parent() const { return m_Parent; }
  bool ParentShowHint() const { return m_ParentShowHint; }
  void SetParentShowHint(bool v) { m_ParentShowHint = v; }
  bool PreserveAspect() const { return m_PreserveAspect; }
  void SetPreserveAspect(bool v);
  bool Selected() const { return m_Selected; }
  void SetSelected(bool v);
  int32_t ID() const { return m_ID; }
  void SetID(int32_t id) { m_ID = id; }
  bool ShowHint() const { return m_ShowHint; }
  void SetShowHint(bool v);
  float CurbLeft() const { return m_CurbLeft; }
  float CurbTop() const { return m_CurbTop; }
  float CurbRight() const { return m_CurbRight; }
  float CurbBottom() const { return m_CurbBottom; }
  int32_t Tag() const { return m_Tag; }
  void SetTag(int32_t t) { m_Tag = t; }
  int UpdateCount() const { return m_UpdateCount; }
  bool Visible() const { return m_Visible; }
  void SetVisible(bool v);
  const std::string& Name() const { return m_Name; }
  bool IsEditing() const;

  TNotifyEvent OnChange;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnBoundsChanged;

protected:
  // Reads and writes the common elements; subclasses call these first.
  void ReadCommonXml(xml::TXmlNode node);
  void UpdateAngleTrig();
  void ClearParentCaches();
  void NotifyChanged();
  // The shape's handle painter, made on first use (the document's kind where the document
  // makes one, else the plain painter) and pointed at this shape. An UpdateHandles override
  // that lays out its own handles starts here.
  TdtpHandlePainter& EnsureHandlePainter();

  bool m_AllowEdit = true;
  bool m_AllowDelete = true;
  bool m_AllowResize = true;
  bool m_AllowMove = true;
  bool m_AllowRotate = true;
  bool m_AllowSelect = true;
  TShapeAnchors m_Anchors = kDefaultAnchors;
  float m_AspectRatio = 0;
  bool m_Fixed = false;
  float m_CacheDpm = 0;
  std::unique_ptr<TBitmap32> m_CacheBitmap;
  float m_OuterLeft = 0, m_OuterTop = 0, m_OuterRight = 0, m_OuterBottom = 0;
  std::unique_ptr<TFloatSizeConstraint> m_Constraints;
  float m_DocAngle = 0;
  float m_AngleCos = 1, m_AngleSin = 0;
  float m_DocHeight = 0;
  TdtpDocument* m_Document = nullptr;
  float m_DocWidth = 0;
  float m_DragAngle = 0;
  int32_t m_DragHandle = -1;
  float m_DragHeight = 0, m_DragLeft = 0, m_DragTop = 0;
  TAffineMatrix m_DragTransform;
  float m_DragWidth = 0;
  bool m_Flipped = false;
  bool m_Grouped = false;
  std::unique_ptr<TdtpHandlePainter> m_HandlePainter;
  std::string m_Hint;
  int16_t m_InsertCursor = crCross;
  TAffineMatrix m_DeviceTransform;
  int m_MasterAlpha = 255;
  bool m_Mirrored = false;
  bool m_Modified = false;
  bool m_AlwaysCached = false;
  bool m_ChangePending = false;
  TdtpShape* m_Parent = nullptr;
  bool m_ParentShowHint = false;
  bool m_PreserveAspect = false;
  bool m_Selected = false;
  int32_t m_ID = 0;
  std::vector<std::unique_ptr<TdtpShape>> m_Shapes;
  bool m_ShowHint = false;
  float m_CurbLeft = 0, m_CurbTop = 0, m_CurbRight = 0, m_CurbBottom = 0;
  int32_t m_Tag = 0;
  int m_UpdateCount = 0;
  bool m_Visible = true;
  float m_DocLeft = 0, m_DocTop = 0;
  std::string m_Name;
};

} // namespace dtp
