/*
 * Holds the document's setters. Most of them ignore an unchanged value, store the new one, mark
 * the document changed where it is saved with it, and repaint. Settings for the default page also
 * mark the thumbnails of pages that use the default page as dirty, and the page size setters
 * resize those pages directly. Mode and read-only changes end the selection, editing and any drag
 * before they switch. The hit-sensitivity setter rebuilds the pixel offsets used when testing
 * hits.
 */
#include "engine/model/document.h"

#include <algorithm>
#include <cmath>

#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "engine/persistence/locked_bitmap.h"
#include "platform/core/errors.h"
#include "platform/host/host.h"

namespace dtp {

// ---------------------------------------------------------------------------------------
// setters

void TdtpDocument::MarkDefaultThumbnailsDirty() {
  for (auto& p : m_Pages)
    if (p->IsDefaultPage()) p->SetThumbnailDirty(true);
}

void TdtpDocument::SetColor(TColor c) {
  if (c == m_Color) return;
  m_Color = c;
  Repaint();
}

void TdtpDocument::SetDefaultBackgroundTiled(bool v) {
  if (v == m_DefaultBackgroundTiled) return;
  m_DefaultBackgroundTiled = v;
  MarkDefaultThumbnailsDirty();
  DocumentChanged();
  Repaint();
}

void TdtpDocument::SetDefaultPageColor(TColor c) {
  if (c == m_DefaultPageColor) return;
  m_DefaultPageColor = c;
  MarkDefaultThumbnailsDirty();
  DocumentChanged();
  Repaint();
}

const TBitmap32* TdtpDocument::DefaultBackground() const {
  try {
    // A default picture that cannot be locked or decoded reads as nullptr, not as an exception.
    TLockedBitmap picture(m_DefaultBgrImage.get());
    return picture.get();
  } catch (const std::exception&) {
    return nullptr;
  }
}

void TdtpDocument::SetDefaultBackground(const TBitmap32* bitmap) {
  m_DefaultBgrImage->SetBitmap(bitmap);
  // Clearing a picture that was never decoded reports no change of its own.
  if (!bitmap) DefaultBgrChanged();
}

void TdtpDocument::DefaultBgrChanged() {
  DocumentChanged();
  MarkDefaultThumbnailsDirty();
  Repaint();
}

void TdtpDocument::SetDefaultGridColor(TColor c) {
  if (c == m_DefaultGridColor) return;
  m_DefaultGridColor = c;
  DocumentChanged();
  Repaint();
}

namespace {
// Reports whether the field actually changed, so callers skip the change notice and repaint when
// it did not.
template <class T> bool StoreIfChanged(T& field, T v) {
  if (field == v) return false;
  field = v;
  return true;
}
} // namespace

void TdtpDocument::SetDefaultGridSize(float v) {
  if (!StoreIfChanged(m_DefaultGridSize, v)) return;
  DocumentChanged();
  Repaint();
}
void TdtpDocument::SetDefaultMarginLeft(float v) {
  if (!StoreIfChanged(m_DefaultMarginLeft, v)) return;
  DocumentChanged();
  Repaint();
}
void TdtpDocument::SetDefaultMarginTop(float v) {
  if (!StoreIfChanged(m_DefaultMarginTop, v)) return;
  DocumentChanged();
  Repaint();
}
void TdtpDocument::SetDefaultMarginRight(float v) {
  if (!StoreIfChanged(m_DefaultMarginRight, v)) return;
  DocumentChanged();
  Repaint();
}
void TdtpDocument::SetDefaultMarginBottom(float v) {
  if (!StoreIfChanged(m_DefaultMarginBottom, v)) return;
  DocumentChanged();
  Repaint();
}

void TdtpDocument::SetDefaultPageWidth(float v) {
  if (!StoreIfChanged(m_DefaultPageWidth, v)) return;
  // Only pages that follow the default page take the new width; other pages keep theirs.
  for (auto& p : m_Pages)
    if (p->IsDefaultPage()) p->SetDocWidth(v);
  DocumentChanged();
  Repaint();
}

void TdtpDocument::SetDefaultPageHeight(float v) {
  if (!StoreIfChanged(m_DefaultPageHeight, v)) return;
  for (auto& p : m_Pages)
    if (p->IsDefaultPage()) p->SetDocHeight(v);
  DocumentChanged();
  Repaint();
}

float TdtpDocument::PrinterDpm() const {
  switch (m_PrintQuality) {
  case pqLow:
    return kDpm150;
  case pqMedium:
    return kDpm300;
  case pqHigh:
    return kDpm600;
  default:
    // A print quality outside the three levels gives 0.
    return 0;
  }
}

void TdtpDocument::SetHitSensitivity(float v) {
  if (v == m_HitSensitivity) return;
  m_HitSensitivity = v;
  BuildHitOffsets();
}

void TdtpDocument::BuildHitOffsets() {
  // Example: a sensitivity of 1 gives n = 4 and d = nearbyint(2.84) = 3. The list is the centre,
  // then four directions at distances 4 down to 1, then four diagonals at 3: 21 offsets in all.
  // The distance n is never below 2.
  const int n = std::max(2, static_cast<int>(std::nearbyint(m_HitSensitivity * 4)));
  const int d = static_cast<int>(std::nearbyint(n * 0.71));
  m_HitOffsets = {{0, 0}};
  for (int k = n; k >= 1; --k)
    m_HitOffsets.insert(m_HitOffsets.end(), {{k, 0}, {-k, 0}, {0, k}, {0, -k}});
  m_HitOffsets.insert(m_HitOffsets.end(), {{d, d}, {-d, d}, {d, -d}, {-d, -d}});
}

void TdtpDocument::SetHelperMethod(TdtpHelperMethodType m) {
  if (m == m_HelperMethod) return;
  m_HelperMethod = m;
  Repaint();
}

void TdtpDocument::SetQuality(TStretchFilter q) {
  if (q == m_Quality) return;
  m_Quality = q;
  Repaint();
}

void TdtpDocument::SetMode(TdtpViewerModeType m) {
  if (m == m_Mode) return;
  // Selection, editing and any drag end even when the switch to edit mode is refused below.
  ClearSelection();
  LeaveEditing();
  SetDragState(dsIdle);
  // Edit mode is refused while the document is read-only.
  if (m == vmEdit && m_ReadOnly) return;
  m_Mode = m;
}

void TdtpDocument::SetReadOnly(bool v) {
  // The flag is always stored. Turning it on also drops the selection and editing, and moves edit
  // mode to browse.
  m_ReadOnly = v;
  if (!v) return;
  ClearSelection();
  LeaveEditing();
  SetDragState(dsIdle);
  if (m_Mode == vmEdit) m_Mode = vmBrowse;
}

void TdtpDocument::SetRenderDpm(float dpm) {
  if (dpm == m_RenderDpm) return;
  m_RenderDpm = dpm;
  // Only the current page drops its caches and rebuilds.
  if (TdtpPage* p = CurrentPage()) {
    p->FreeCaches();
    p->RebuildAll();
  }
}

void TdtpDocument::SetRenderAtScreenRes(bool v) {
  m_RenderAtScreenRes = v;
  // Rendering is set to the screen resolution whatever value is passed.
  SetRenderDpm(m_ScreenDpm);
}

void TdtpDocument::SetShowMargins(bool v) {
  if (v == m_ShowMargins) return;
  m_ShowMargins = v;
  Repaint();
}

void TdtpDocument::SetThumbnailWidth(int w) {
  if (w == m_ThumbnailWidth) return;
  m_ThumbnailWidth = w;
  // Every page's thumbnail is only marked dirty here; none is rebuilt.
  for (auto& p : m_Pages) p->SetThumbnailDirty(true);
}

void TdtpDocument::SetThumbnailHeight(int h) {
  if (h == m_ThumbnailHeight) return;
  m_ThumbnailHeight = h;
  for (auto& p : m_Pages) p->SetThumbnailDirty(true);
}

void TdtpDocument::SetUseClipboard(bool v) {
  m_UseClipboard = v;
  // Turning the clipboard on drops any text held internally.
  if (v) m_ClipboardText.clear();
}

void TdtpDocument::SetViewStyle(TdtpViewStyleType v) {
  if (v == m_ViewStyle) return;
  m_ViewStyle = v;
  // The scroll range is updated before the repaint.
  UpdateScrollRange();
  Repaint();
}

} // namespace dtp
