/*
 * A page is a shape whose settings either follow the document's defaults or are its own. While the
 * default flag is set and a document is present, each getter first loads the page's content
 * through EnsureLoaded and then returns the document's value. Each setter compares against that
 * effective value and, on a real change, LeaveDefaults copies the current defaults into the page's
 * own fields before the new one is written. The page also owns a background picture resource,
 * reports its decoding errors once and caches a thumbnail that any modification marks stale. It
 * writes its own settings to XML only when it is off the defaults.
 */
#include "engine/model/page.h"

#include <algorithm>
#include <cmath>

#include "engine/model/document.h"
#include "engine/persistence/locked_bitmap.h"
#include "platform/core/errors.h"
#include "platform/core/numeric.h"

namespace dtp {

TdtpPage::TdtpPage() {
  m_CurbLeft = 0;
  m_CurbTop = 0;
  m_CurbRight = 1;
  m_CurbBottom = 1;
  // The curbs are set first, so UpdateMargins works from 0, 0, 1, 1 before the page gets its 210
  // by 297 size.
  UpdateMargins();
  m_DocWidth = 210;
  m_DocHeight = 297;
  m_BackgroundImage = std::make_unique<TdtpBitmapResource>();
  // A picture loaded from a file is the page's own: the page leaves the defaults.
  m_BackgroundImage->OnChange = [this](TdtpResource*) {
    // The resource has just received its new content: copying the default picture into
    // it now would replace that content.
    LeaveDefaults(false);
    Changed();
  };
  // Clearing the flag lets a failure of the new picture be reported again; Rebuild and Invalidate
  // show the new picture.
  m_BackgroundImage->OnObjectChange = [this](TdtpResource*) {
    m_BackgroundErrorReported = false;
    Rebuild();
    Invalidate();
    Changed();
  };
}

TdtpPage::~TdtpPage() = default;

bool TdtpPage::HasArea() const {
  // NaN, infinities, zero and negatives all count as no area.
  const auto side = [](float v) { return std::isfinite(v) && v > 0; };
  return side(m_DocWidth) && side(m_DocHeight);
}

void TdtpPage::SetViewOffset(float x, float y) {
  m_DocLeft = x;
  // Only stores the offset: nothing is invalidated or notified.
  m_DocTop = y;
}

void TdtpPage::EnsureLoaded() {
  if (m_ContentLoaded || !m_Document) return;
  // The document loads the content by the page's index; without a document, or once loaded,
  // nothing happens.
  m_Document->LoadPage(Index());
}

bool TdtpPage::UsesDefaults() {
  // Loads first, because the default flag is part of the content that LoadFromXml reads. Without a
  // document the own fields are used, even with the flag set.
  EnsureLoaded();
  return m_IsDefaultPage && m_Document;
}

float TdtpPage::MarginLeft() {
  return UsesDefaults() ? m_Document->DefaultMarginLeft() : m_MarginLeft;
}
float TdtpPage::MarginTop() {
  return UsesDefaults() ? m_Document->DefaultMarginTop() : m_MarginTop;
}
float TdtpPage::MarginRight() {
  return UsesDefaults() ? m_Document->DefaultMarginRight() : m_MarginRight;
}
float TdtpPage::MarginBottom() {
  return UsesDefaults() ? m_Document->DefaultMarginBottom() : m_MarginBottom;
}
float TdtpPage::GridSize() {
  return UsesDefaults() ? m_Document->DefaultGridSize() : m_GridSize;
}
TColor TdtpPage::GridColor() {
  return UsesDefaults() ? m_Document->DefaultGridColor() : m_GridColor;
}
TColor TdtpPage::PageColor() {
  return UsesDefaults() ? m_Document->DefaultPageColor() : m_PageColor;
}
bool TdtpPage::BackgroundTiled() {
  return UsesDefaults() ? m_Document->DefaultBackgroundTiled() : m_BackgroundTiled;
}

TdtpBitmapResource* TdtpPage::EffectiveBackgroundImage() {
  // While the page follows the defaults, this is the document's shared picture, not the page's own
  // resource.
  return UsesDefaults() ? &m_Document->DefaultBgrImage() : m_BackgroundImage.get();
}

TLockedBitmap TdtpPage::LockedBackgroundBitmap() {
  TdtpBitmapResource* resource = EffectiveBackgroundImage();
  try {
    // TLockedBitmap can throw for a picture that does not decode; the caller then gets an empty
    // lock.
    return TLockedBitmap(resource);
  } catch (const std::exception& e) {
    // A picture that does not decode is left out of the painting; the reason is told once.
    if (!m_BackgroundErrorReported) {
      m_BackgroundErrorReported = true;
      ReportError(e.what());
    }
    return {};
  }
}

const TBitmap32* TdtpPage::BackgroundBitmap() {
  TLockedBitmap picture = LockedBackgroundBitmap();
  return picture.get();
}

void TdtpPage::SetBackgroundImage(const TBitmap32* bitmap) {
  // The default picture is not copied, since the next line replaces it; the other settings still
  // are.
  LeaveDefaults(false);
  m_BackgroundImage->SetBitmap(bitmap);
  Invalidate();
  Changed();
}

int TdtpPage::HelperMethod() const {
  // Without a document these fall back to no helper, hidden margins and the normal view.
  return m_Document ? m_Document->HelperMethod() : hmNone;
}
bool TdtpPage::ShowMargins() const {
  return m_Document && m_Document->ShowMargins();
}
int TdtpPage::ViewStyle() const {
  return m_Document ? m_Document->ViewStyle() : vsNormal;
}

void TdtpPage::SetOwnFloat(float& field, float effective, float v) {
  // Compared against the effective value. On a page following a default left margin of 10,
  // SetMarginLeft(10) changes nothing, and SetMarginLeft(12) copies in all current defaults and
  // then sets the left margin to 12.
  if (v == effective) return;
  SetIsDefaultPage(false);
  field = v;
  // Geometry setters rebuild; the colour and tiling setters below only invalidate.
  Rebuild();
  Invalidate();
  Changed();
}

void TdtpPage::SetMarginLeft(float v) {
  SetOwnFloat(m_MarginLeft, MarginLeft(), v);
}
void TdtpPage::SetMarginTop(float v) {
  SetOwnFloat(m_MarginTop, MarginTop(), v);
}
void TdtpPage::SetMarginRight(float v) {
  SetOwnFloat(m_MarginRight, MarginRight(), v);
}
void TdtpPage::SetMarginBottom(float v) {
  SetOwnFloat(m_MarginBottom, MarginBottom(), v);
}
void TdtpPage::SetGridSize(float v) {
  SetOwnFloat(m_GridSize, GridSize(), v);
}

void TdtpPage::SetGridColor(TColor v) {
  if (v == GridColor()) return;
  SetIsDefaultPage(false);
  m_GridColor = v;
  Invalidate();
  Changed();
}

void TdtpPage::SetPageColor(TColor v) {
  if (v == PageColor()) return;
  SetIsDefaultPage(false);
  m_PageColor = v;
  Invalidate();
  Changed();
}

void TdtpPage::SetBackgroundTiled(bool v) {
  if (v == BackgroundTiled()) return;
  SetIsDefaultPage(false);
  m_BackgroundTiled = v;
  Invalidate();
  Changed();
}

void TdtpPage::SetIsDefaultPage(bool v) {
  if (!v) {
    // Leaving the defaults this way copies the default background as well.
    LeaveDefaults(true);
    return;
  }
  // Turning the flag on keeps the own fields; they are not read while a document supplies the
  // defaults.
  m_IsDefaultPage = true;
}

void TdtpPage::LeaveDefaults(bool copyBackground) {
  if (!m_IsDefaultPage) return;
  // Without a document only the flag is cleared, and the own fields keep the values they already
  // hold.
  if (m_Document) {
    // From now on the page is independent: it starts from the defaults of this moment.
    m_MarginLeft = m_Document->DefaultMarginLeft();
    m_MarginTop = m_Document->DefaultMarginTop();
    m_MarginRight = m_Document->DefaultMarginRight();
    m_MarginBottom = m_Document->DefaultMarginBottom();
    m_GridColor = m_Document->DefaultGridColor();
    m_GridSize = m_Document->DefaultGridSize();
    m_PageColor = m_Document->DefaultPageColor();
    m_BackgroundTiled = m_Document->DefaultBackgroundTiled();
    if (copyBackground) m_BackgroundImage->Assign(m_Document->DefaultBgrImage());
  }
  m_IsDefaultPage = false;
}

std::string TdtpPage::Title() const {
  if (!m_Name.empty()) return m_Name;
  // Counts from 1; a page without a document has index -1 and reads "Page 0".
  return "Page " + std::to_string(Index() + 1);
}

int TdtpPage::Index() const {
  return m_Document ? m_Document->IndexOfPage(this) : -1;
}

TFloatPoint TdtpPage::SnapPoint(TFloatPoint p) const {
  // Reading the grid may load the page's content; that does not change what it is.
  const float g = const_cast<TdtpPage*>(this)->GridSize();
  if (!(g > 0)) return p;
  // Rounds each coordinate to the nearest grid multiple: with grid 5, x 12.4 gives 2.48, rounded
  // to 2, so x becomes 10. A zero, negative or NaN grid returns the point unchanged.
  return {static_cast<float>(Round(p.X / g) * g), static_cast<float>(Round(p.Y / g) * g)};
}

void TdtpPage::SetDocument(TdtpDocument* doc) {
  TdtpShape::SetDocument(doc);
  // The picture resource follows the page to the new document.
  m_BackgroundImage->SetDocument(doc);
}

void TdtpPage::GetResources(std::vector<TdtpResource*>& list) const {
  TdtpShape::GetResources(list);
  list.push_back(m_BackgroundImage.get());
}

void TdtpPage::GetResourceNames(std::vector<std::string>& list) const {
  TdtpShape::GetResourceNames(list);
  // A picture not yet written has no part name; a copy of the page needs both.
  if (m_BackgroundImage->Storage() == rsArchive) m_BackgroundImage->FlushData();
  m_BackgroundImage->GetResourceNames(list);
}

void TdtpPage::SetModified(bool flag) {
  TdtpShape::SetModified(flag);
  // Only setting the flag marks the thumbnail stale; clearing it leaves the cached thumbnail
  // valid.
  if (flag) m_ThumbnailDirty = true;
}

void TdtpPage::SetBoundsAndAngle(float x, float y, float w, float h, float a) {
  TdtpShape::SetBoundsAndAngle(x, y, w, h, a);
  // The scroll range follows the current page's size, except during printing.
  if (m_Document && m_Document->CurrentPage() == this && !m_Document->IsPrinting())
    m_Document->UpdateScrollRange();
}

// ---------------------------------------------------------------------------------------
// thumbnail

const TBitmap32* TdtpPage::Thumbnail() {
  // Cached until a modification marks it stale; otherwise it is rebuilt from scratch.
  if (m_Thumbnail && !m_ThumbnailDirty) return m_Thumbnail.get();
  m_Thumbnail.reset();
  m_ThumbnailDirty = false;
  // Without a document the cache stays empty and the result is null.
  if (!m_Document) return nullptr;
  EnsureLoaded();
  const int w = std::max(1, m_Document->ThumbnailWidth());
  const int h = std::max(1, m_Document->ThumbnailHeight());
  auto bmp = std::make_unique<TBitmap32>(w, h);
  bmp->Clear(Color32FromColor(m_Document->Color()));
  // The page is drawn into the inner area only when the bitmap is larger than 2 each way, leaving
  // a one-pixel border in the document colour.
  if (w > 2 && h > 2) DrawTo(*bmp, {1, 1, w - 1, h - 1}, kDpm150, true);
  // The frame around the fitted page.
  if (HasArea()) {
    const double s = std::min(double(h) / m_DocHeight, double(w) / m_DocWidth);
    const int fw = static_cast<int>(Round(s * m_DocWidth));
    const int fh = static_cast<int>(Round(s * m_DocHeight));
    // Fit trace: a 100 by 100 thumbnail and a 210 by 297 page give s = min(100/297, 100/210) ≈
    // 0.337, so fw is 71, fh is 100, left is 14 and top is 0.
    const int left = (w - fw) / 2, top = (h - fh) / 2;
    const TColor32 black = 0xFF000000;
    // Four one-pixel strips: the top, bottom, left and right edges of the fitted rectangle.
    bmp->FillRect(left, top, left + fw, top + 1, black);
    bmp->FillRect(left, top + fh - 1, left + fw, top + fh, black);
    bmp->FillRect(left, top, left + 1, top + fh, black);
    bmp->FillRect(left + fw - 1, top, left + fw, top + fh, black);
  }
  m_Thumbnail = std::move(bmp);
  m_ThumbnailDirty = false;
  return m_Thumbnail.get();
}

void TdtpPage::SetThumbnail(const TBitmap32* bitmap) {
  // Stores a copy, or clears the cache for null. Either way it is marked clean, so Thumbnail
  // returns it without redrawing.
  m_Thumbnail = bitmap ? std::make_unique<TBitmap32>(*bitmap) : nullptr;
  m_ThumbnailDirty = false;
}

void TdtpPage::UpdateThumbnail() {
  Thumbnail();
  // The thumbnail is brought up to date before the listener is told, so the listener reads the
  // fresh one.
  if (m_Document && m_Document->OnPageChanged) m_Document->OnPageChanged(m_Document, this);
}

// ---------------------------------------------------------------------------------------
// persistence

void TdtpPage::SaveToXml(xml::TXmlNode node) const {
  // Own values follow only when the page is off the defaults, so a page on the defaults stores
  // none of its margins, grid, page colour, size, picture or tiling.
  node.WriteBool("IsDefaultPage", m_IsDefaultPage, true);
  if (!m_IsDefaultPage) {
    node.WriteFloat("MarginLeft", m_MarginLeft, 0);
    node.WriteFloat("MarginTop", m_MarginTop, 0);
    node.WriteFloat("MarginRight", m_MarginRight, 0);
    node.WriteFloat("MarginBottom", m_MarginBottom, 0);
    node.WriteFloat("GridSize", m_GridSize, 0);
    node.WriteColor("GridColor", m_GridColor, 0);
    // Always written: a black page (0) would otherwise read back as white.
    node.AddChild("PageColor").SetValue(xml::ColorToText(m_PageColor));
    node.WriteFloat("PageWidth", m_DocWidth, 0);
    node.WriteFloat("PageHeight", m_DocHeight, 0);
    // A picture element is written only when the resource has content.
    if (m_BackgroundImage->HasContent())
      m_BackgroundImage->SaveToXml(node.AddChild("BackgroundImage"));
    node.WriteBool("BackgroundTiled", m_BackgroundTiled, false);
  }
  TdtpShape::SaveToXml(node);
}

void TdtpPage::LoadFromXml(xml::TXmlNode node) {
  TdtpShape::LoadFromXml(node);
  // Base values are read first, then the flag; a missing flag means the page follows the defaults.
  m_IsDefaultPage = node.ReadBool("IsDefaultPage", true);
  if (!m_IsDefaultPage) {
    const auto f = [&](const char* name) { return static_cast<float>(node.ReadFloat(name, 0)); };
    m_MarginLeft = f("MarginLeft");
    m_MarginTop = f("MarginTop");
    m_MarginRight = f("MarginRight");
    m_MarginBottom = f("MarginBottom");
    m_GridSize = f("GridSize");
    m_GridColor = node.ReadColor("GridColor", 0);
    m_PageColor = node.ReadColor("PageColor", 0xFFFFFF);
    // A missing size keeps the one the shape values gave; a page is never 0 mm wide.
    const float w = f("PageWidth"), h = f("PageHeight");
    // The size goes through the setters while the guard is held; the other fields are assigned
    // directly.
    TDisableUndoGuard quiet(m_Document);
    if (w > 0) SetPageWidth(w);
    if (h > 0) SetPageHeight(h);
    ReadBackgroundImage(node.FindChild("BackgroundImage"));
    m_BackgroundTiled = node.ReadBool("BackgroundTiled", false);
  }
  // Loading leaves the thumbnail marked clean, so Thumbnail keeps any cached bitmap rather than
  // redrawing it.
  m_ThumbnailDirty = false;
}

// A picture that cannot be read leaves the page without it; the rest of the page loads and
// the reason goes to OnLoadError, as for a shape that cannot be read.
void TdtpPage::ReadBackgroundImage(xml::TXmlNode element) {
  TdtpBitmapResource& image = *m_BackgroundImage;
  // Cleared so that a failure in the newly read picture is reported even if an earlier one was;
  // ReadPictureElement passes its error text to ReportError.
  m_BackgroundErrorReported = false;
  ReadPictureElement(element, image, [this](const std::string& m) { ReportError(m); });
}

} // namespace dtp
