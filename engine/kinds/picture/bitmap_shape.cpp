/*
 * Places a raster picture in a shape's box. The shape owns a bitmap resource whose change events
 * either resize the shape to the picture (PictureLoaded) or drop its cache and rebuild
 * (PictureChanged). Paint locks the decoded picture, maps it through the fit and crop, stretches
 * the whole picture clipped to the visible part, then masks it to any non-rectangular outline.
 * Fit, crop and outline go through undoable setters shared by XML loading and SetPropertyByName.
 * The crop session (BeginEdit to EndEdit) switches to Fill without undo, lets drags pan and the
 * wheel zoom, and on commit files the net change as one undo step.
 */
#include "engine/kinds/picture/bitmap_shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/model/document.h"
#include "engine/model/edit_keys.h"
#include "engine/persistence/locked_bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/core/numeric.h"
#include "platform/core/text.h"
#include "platform/host/host.h"
#include "platform/raster/resample.h"
#include "platform/xml/values.h"

namespace dtp {

TdtpBitmapShape::TdtpBitmapShape() : m_Image(std::make_unique<TdtpBitmapResource>()) {
  m_InsertCursor = crInsertPicture;
  // Both lambdas capture this, which is why the destructor clears them before the resource is
  // destroyed.
  m_Image->OnChange = [this](TdtpResource*) { PictureLoaded(); };
  m_Image->OnObjectChange = [this](TdtpResource*) { PictureChanged(); };
}

TdtpBitmapShape::~TdtpBitmapShape() {
  // The resource fires its events while it is torn down; the shape is gone by then.
  m_Image->OnChange = nullptr;
  m_Image->OnObjectChange = nullptr;
}

void TdtpBitmapShape::PictureChanged() {
  FreeCache();
  Rebuild();
}

// TryLock decodes on demand; on false, width and height are left untouched, so callers initialise
// them.
bool TdtpBitmapShape::PictureSize(int& width, int& height) const {
  const TLockedBitmap picture = TLockedBitmap::TryLock(m_Image.get());
  if (!picture) return false;
  width = picture->Width();
  height = picture->Height();
  return true;
}

void TdtpBitmapShape::PictureLoaded() {
  int w = 0, h = 0;
  if (!PictureSize(w, h)) return;
  // The new size is pixels divided by dots per mm. For example, a 1181 by 787 picture becomes
  // about 200 by 133.3 mm, and the left and top stay where they were.
  SetBounds(m_DocLeft, m_DocTop, w / kPictureDotsPerMm, h / kPictureDotsPerMm);
  LockAspect();
  // Runs after SetBounds so the cache is rebuilt at the new size.
  PictureChanged();
}

namespace {

// The dotted outline of the whole picture while its crop is chosen.
constexpr TColor kCropOutlineColor = 0x808080;

// Without overlap the result comes out inverted (Left greater than Right) rather than zeroed.
TRect Intersection(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

} // namespace

void TdtpBitmapShape::Paint(TBitmap32& bitmap, const TDeviceContext& context) {
  // The handle holds the resource locked, so the resource thread cannot drop the picture
  // while it is drawn; a picture that does not decode draws nothing.
  const TLockedBitmap picture = TLockedBitmap::TryLock(m_Image.get());
  if (!picture || picture->Empty()) return;
  const int pw = picture->Width(), ph = picture->Height();
  // The one mapping step: the fit's part of the picture onto its part of the box. The
  // whole picture is drawn where that mapping puts it, clipped to the mapped part.
  const TFloatRect box{static_cast<float>(DeviceLeft()), static_cast<float>(DeviceTop()),
                       static_cast<float>(DeviceRight()), static_cast<float>(DeviceBottom())};
  // Dest is the visible part of the box in device units; an empty result means nothing is visible.
  const TPictureFitRects rects = PictureFitRects(m_Fit, pw, ph, box, m_Crop);
  if (rects.Empty()) return;
  // The clip is also limited to the target bitmap, so the transfer stays within its pixels.
  const TRect clip = Intersection(PixelRect(rects.Dest), bitmap.BoundsRect());
  // WholePictureDest extends the mapping to the full picture. Under Fill, the overflow beyond Dest
  // lands outside the clip and is not drawn.
  StretchTransfer(bitmap, PixelRect(WholePictureDest(rects, pw, ph)), clip, *picture,
                  picture->BoundsRect(), context.Quality, dmBlend, bitmap.CombineMode, 255);
  const TRect whole{DeviceLeft(), DeviceTop(), DeviceRight(), DeviceBottom()};
  // Cut to the outline: the picture is drawn into its own cache (HasBitmapEffects).
  TFloatPath outline;
  // Returns false for poRectangle and for degenerate boxes, so no mask is applied then.
  if (AddOutlinePath(outline, 0, DeviceScale(*this)))
    MaskToPolygon(bitmap, whole, BuildPolygons(outline, DeviceTransform(), 0, true, false).Fill);
}

void TdtpBitmapShape::SetOutline(TPictureOutline value) {
  // Normalised first, so an out-of-range value becomes poRectangle before the comparison.
  value = PictureOutlineFromInt(value);
  if (value == m_Outline) return;
  // The old value is recorded before assignment, so undo restores it.
  RecordIntegerUndo(ckProperty, "Outline", m_Outline);
  m_Outline = value;
  Invalidate();
  InvalidateCache();
  Changed();
}

bool TdtpBitmapShape::HasBitmapEffects() const {
  // Any cut outline forces drawing through the cache, where MaskToPolygon may clear pixels.
  return m_Outline != poRectangle || TdtpEffectShape::HasBitmapEffects();
}

bool TdtpBitmapShape::AddOutlinePath(TFloatPath& path, float grow, float scale) const {
  // The outline is built in the shape's own frame (origin 0,0, mm); scale only sets how finely
  // curves are segmented.
  return AddPictureOutlinePath(path, m_Outline, 0, 0, m_DocWidth, m_DocHeight, grow, scale);
}

void TdtpBitmapShape::GetResources(std::vector<TdtpResource*>& list) const {
  TdtpEffectShape::GetResources(list);
  // The resource is attached to the shape's document lazily, here and in the other resource
  // methods, because the shape may have changed document since.
  if (m_Image->Document() != m_Document) m_Image->SetDocument(m_Document);
  list.push_back(m_Image.get());
}

void TdtpBitmapShape::GetResourceNames(std::vector<std::string>& list) const {
  TdtpEffectShape::GetResourceNames(list);
  if (m_Image->Document() != m_Document) m_Image->SetDocument(m_Document);
  // An archive picture whose part is not written yet gets it now: undo records and copies
  // carry the names, and a part without one would be lost.
  if (m_Image->Storage() == rsArchive) m_Image->FlushData();
  m_Image->GetResourceNames(list);
}

void TdtpBitmapShape::LoadFromXml(xml::TXmlNode node) {
  TdtpEffectShape::LoadFromXml(node);
  // A card without these values stretches its pictures, as it always did.
  m_Fit = PictureFitOf(node.ReadInteger("Fit", 0), TPictureFit::Stretch);
  // Tile is coerced to Stretch on load, matching SetFit.
  if (m_Fit == TPictureFit::Tile) m_Fit = TPictureFit::Stretch;
  const TPictureCrop def;
  // ClampCrop brings stored values back into range, so a hand-edited card cannot leave an
  // out-of-range crop.
  m_Crop = ClampCrop({static_cast<float>(node.ReadFloat("CropX", def.X)),
                      static_cast<float>(node.ReadFloat("CropY", def.Y)),
                      static_cast<float>(node.ReadFloat("CropZoom", def.Zoom))});
  if (m_Image->Document() != m_Document) m_Image->SetDocument(m_Document);
  // A picture that cannot be read leaves the shape without it; the rest of the shape loads.
  ReadPictureElement(node.FindChild("Image"), *m_Image,
                     [this](const std::string& message) { ReportError(message); });
  // Cards from before outlines have none: the whole box.
  m_Outline = PictureOutlineFromInt(node.ReadInteger("Outline", poRectangle));
}

void TdtpBitmapShape::SaveToXml(xml::TXmlNode node) const {
  TdtpEffectShape::SaveToXml(node);
  const TPictureCrop def;
  node.WriteInteger("Fit", static_cast<int64_t>(m_Fit), 0);
  node.WriteFloat("CropX", m_Crop.X, def.X);
  node.WriteFloat("CropY", m_Crop.Y, def.Y);
  node.WriteFloat("CropZoom", m_Crop.Zoom, def.Zoom);
  if (m_Image->Document() != m_Document) m_Image->SetDocument(m_Document);
  m_Image->SaveToXml(node.AddChild("Image"));
  node.WriteInteger("Outline", m_Outline, poRectangle);
}

void TdtpBitmapShape::SetStorageMode(int value) {
  // Values outside rsNone to rsEmbedded are ignored without any report.
  if (value < rsNone || value > rsEmbedded) return;
  m_Image->SetStorage(static_cast<TdtpResourceStorage>(value));
}

void TdtpBitmapShape::SetDocument(TdtpDocument* doc) {
  TdtpEffectShape::SetDocument(doc);
  m_Image->SetDocument(doc);
}

// ---------------------------------------------------------------------------------------
// fit and crop

void TdtpBitmapShape::SetFit(TPictureFit value) {
  // Coerced before the comparison, so asking a Stretch shape for Tile changes nothing and records
  // no undo.
  if (value == TPictureFit::Tile) value = TPictureFit::Stretch;
  if (value == m_Fit) return;
  RecordIntegerUndo(ckProperty, "Fit", static_cast<int64_t>(m_Fit));
  m_Fit = value;
  Invalidate();
  InvalidateCache();
  Changed();
}

void TdtpBitmapShape::SetCrop(const TPictureCrop& value) {
  const TPictureCrop crop = ClampCrop(value);
  if (crop == m_Crop) return;
  // One undo record per component that actually changed. A pan that only moves X files a single
  // CropX record.
  if (crop.X != m_Crop.X) RecordFloatUndo(ckProperty, "CropX", m_Crop.X);
  if (crop.Y != m_Crop.Y) RecordFloatUndo(ckProperty, "CropY", m_Crop.Y);
  if (crop.Zoom != m_Crop.Zoom) RecordFloatUndo(ckProperty, "CropZoom", m_Crop.Zoom);
  m_Crop = crop;
  Invalidate();
  InvalidateCache();
  Changed();
}

bool TdtpBitmapShape::SetPropertyByName(std::string_view name, std::string_view text) {
  const auto crop = [&](float TPictureCrop::*field) {
    // Unparsable text leaves the crop alone, yet the name still counts as handled (true is
    // returned).
    if (const auto v = xml::ParseFloat(text)) {
      TPictureCrop c = m_Crop;
      c.*field = static_cast<float>(*v);
      SetCrop(c);
    }
  };
  if (SameText(name, "Fit")) {
    // PictureFitOf falls back to the current fit for unknown numbers.
    if (const auto v = xml::ParseInt(text)) SetFit(PictureFitOf(*v, m_Fit));
  } else if (SameText(name, "CropX")) {
    crop(&TPictureCrop::X);
  } else if (SameText(name, "CropY")) {
    crop(&TPictureCrop::Y);
  } else if (SameText(name, "CropZoom")) {
    crop(&TPictureCrop::Zoom);
  } else if (SameText(name, "Outline")) {
    if (const auto v = xml::ParseInt(text)) SetOutline(PictureOutlineFromInt(*v));
  } else {
    return TdtpEffectShape::SetPropertyByName(name, text);
  }
  return true;
}

void TdtpBitmapShape::PanCrop(float dx, float dy) {
  int pw = 0, ph = 0;
  // Panning only applies to Fill, the one fit where the picture can overflow the box.
  if (m_Fit != TPictureFit::Fill || !PictureSize(pw, ph)) return;
  const TFloatRect box{0, 0, m_DocWidth, m_DocHeight};
  const TPictureFitRects rects = PictureFitRects(m_Fit, pw, ph, box, m_Crop);
  if (rects.Empty()) return;
  // What overflows the box, in mm: the crop's 0 … 1 spans it. Moving the picture right
  // shows more of its left.
  const TFloatRect whole = WholePictureDest(rects, pw, ph);
  // For example, a 100 by 50 mm box covered by a 150 by 50 mm picture gives overX 50. A drag of dx
  // 10 lowers X by 0.2, and Y stays because overY is 0. SetCrop's clamp stops the picture at its
  // edge.
  const float overX = whole.Width() - box.Width(), overY = whole.Height() - box.Height();
  TPictureCrop c = m_Crop;
  if (overX > 0) c.X -= dx / overX;
  if (overY > 0) c.Y -= dy / overY;
  SetCrop(c);
}

void TdtpBitmapShape::ZoomCrop(float factor) {
  // The test rejects zero, negative and NaN factors.
  if (m_Fit != TPictureFit::Fill || !(factor > 0)) return;
  TPictureCrop c = m_Crop;
  c.Zoom *= factor;
  SetCrop(c);
}

void TdtpBitmapShape::BeginEdit() {
  int pw = 0, ph = 0;
  // Without a document or a picture, the base edit runs instead; m_Cropping stays false, so
  // EndEdit here does nothing.
  if (!m_Document || !PictureSize(pw, ph)) {
    TdtpEffectShape::BeginEdit();
    return;
  }
  // The session changes the shape without undo records; its end files them as one step.
  m_EditFit = m_Fit;
  m_EditCrop = m_Crop;
  m_Panning = false;
  m_Cropping = true;
  TDisableUndoGuard quiet(m_Document);
  // The guard keeps the switch to Fill out of the undo history.
  SetFit(TPictureFit::Fill);
}

void TdtpBitmapShape::EndEdit(bool commit) {
  m_Panning = false;
  // exchange tests and clears in one step, so a second EndEdit is a no-op.
  if (!std::exchange(m_Cropping, false)) return;
  // The session's final values are captured before the start values are put back.
  const TPictureFit fit = m_Fit;
  const TPictureCrop crop = m_Crop;
  {
    TDisableUndoGuard quiet(m_Document);
    // Restoring quietly first means the undo records written below hold the start values, so one
    // undo returns to the state before the session.
    SetFit(m_EditFit);
    SetCrop(m_EditCrop);
  }
  // On cancel, the start values simply stay.
  if (!commit) return;
  TUndoGuard step(m_Document);
  SetFit(fit);
  SetCrop(crop);
}

void TdtpBitmapShape::KeyDown(uint16_t& key, TShiftState /*shift*/) {
  if (!IsEditing()) return;
  // EditEndKey yields nothing for other keys, and otherwise whether to keep the crop.
  if (const std::optional<bool> keep = EditEndKey(key)) m_Document->EndEdit(*keep);
}

void TdtpBitmapShape::EditMouseDown(TMouseButton button, TShiftState /*shift*/, int x, int y) {
  if (!IsEditing()) return;
  // A click outside the shape commits the session.
  if (!GetScreenRegion().Contains({x, y})) {
    m_Document->EndEdit(true);
    return;
  }
  if (button != mbLeft) return;
  m_Panning = true;
  // The point is stored in shape-local mm, the same units PanCrop expects.
  m_PanFrom = ScreenToLocal({static_cast<float>(x), static_cast<float>(y)});
}

void TdtpBitmapShape::EditMouseMove(TShiftState /*shift*/, int x, int y) {
  if (!IsEditing()) return;
  if (IDocumentHost* host = DocumentHost()) host->SetCursor(crSizeAll);
  if (!m_Panning) return;
  const TFloatPoint p = ScreenToLocal({static_cast<float>(x), static_cast<float>(y)});
  TDisableUndoGuard quiet(m_Document);
  // Each move applies only the delta since the last point, then advances m_PanFrom, so the steps
  // sum to the whole drag.
  PanCrop(p.X - m_PanFrom.X, p.Y - m_PanFrom.Y);
  m_PanFrom = p;
}

void TdtpBitmapShape::EditMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Replays the release point so the last motion before the button comes up is not lost.
  if (m_Panning) EditMouseMove(shift, x, y);
  if (button == mbLeft) m_Panning = false;
}

void TdtpBitmapShape::PaintSelection(TCanvas& canvas) {
  TdtpEffectShape::PaintSelection(canvas);
  int pw = 0, ph = 0;
  if (!m_Cropping || !PictureSize(pw, ph)) return;
  // Computed in the shape's mm frame and mapped through LocalToScreen, not from the device box
  // Paint uses.
  const TFloatRect whole = WholePictureDest(
      PictureFitRects(m_Fit, pw, ph, {0, 0, m_DocWidth, m_DocHeight}, m_Crop), pw, ph);
  const auto at = [this](float x, float y) {
    const TFloatPoint p = LocalToScreen({x, y});
    return TPoint{static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y))};
  };
  // The fifth point repeats the first to close the polyline.
  const TPoint outline[] = {at(whole.Left, whole.Top), at(whole.Right, whole.Top),
                            at(whole.Right, whole.Bottom), at(whole.Left, whole.Bottom),
                            at(whole.Left, whole.Top)};
  // The pen is saved and restored so later selection painting keeps its own pen.
  const TPen pen = canvas.Pen;
  canvas.Pen = TPen{kCropOutlineColor, 1, psDot, pmCopy};
  canvas.Polyline(outline);
  canvas.Pen = pen;
}

bool TdtpBitmapShape::EditMouseWheel(int steps) {
  if (!IsEditing() || steps == 0) return false;
  TDisableUndoGuard quiet(m_Document);
  // Each notch scales by 1.1. Three notches give about 1.331, and minus two give about 0.826.
  ZoomCrop(std::pow(1.1f, static_cast<float>(steps)));
  return true;
}

} // namespace dtp
