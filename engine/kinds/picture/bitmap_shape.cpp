#include "engine/kinds/picture/bitmap_shape.h"

#include <algorithm>

#include "engine/model/document.h"
#include "engine/persistence/locked_bitmap.h"
#include "platform/core/numeric.h"
#include "platform/core/text.h"
#include "platform/host/host.h"
#include "platform/raster/resample.h"
#include "platform/xml/values.h"

namespace dtp {

TdtpBitmapShape::TdtpBitmapShape() : m_Image(std::make_unique<TdtpBitmapResource>()) {
  m_InsertCursor = crInsertPicture;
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
  SetBounds(m_DocLeft, m_DocTop, w / kPictureDotsPerMm, h / kPictureDotsPerMm);
  LockAspect();
  PictureChanged();
}

void TdtpBitmapShape::Paint(TBitmap32& bitmap, const TDeviceContext& context) {
  // The handle holds the resource locked, so the resource thread cannot drop the picture
  // while it is drawn; a picture that does not decode draws nothing.
  const TLockedBitmap picture = TLockedBitmap::TryLock(m_Image.get());
  if (!picture || picture->Empty()) return;
  const TRect box{DeviceLeft(), DeviceTop(), DeviceRight(), DeviceBottom()};
  StretchTransfer(bitmap, box, bitmap.BoundsRect(), *picture, picture->BoundsRect(),
                  context.Quality, dmBlend, bitmap.CombineMode, 255);
  // Cut to the outline: the picture is drawn into its own cache (HasBitmapEffects).
  TFloatPath outline;
  if (AddOutlinePath(outline, 0, DeviceScale(*this)))
    MaskToPolygon(bitmap, box, BuildPolygons(outline, DeviceTransform(), 0, true, false).Fill);
}

void TdtpBitmapShape::SetOutline(TPictureOutline value) {
  value = PictureOutlineFromInt(value);
  if (value == m_Outline) return;
  RecordIntegerUndo(ckProperty, "Outline", m_Outline);
  m_Outline = value;
  Invalidate();
  InvalidateCache();
  Changed();
}

bool TdtpBitmapShape::SetPropertyByName(std::string_view name, std::string_view text) {
  if (SameText(name, "Outline")) {
    if (const auto v = xml::ParseInt(text)) SetOutline(PictureOutlineFromInt(*v));
    return true;
  }
  return TdtpEffectShape::SetPropertyByName(name, text);
}

bool TdtpBitmapShape::HasBitmapEffects() const {
  return m_Outline != poRectangle || TdtpEffectShape::HasBitmapEffects();
}

bool TdtpBitmapShape::AddOutlinePath(TFloatPath& path, float grow, float scale) const {
  return AddPictureOutlinePath(path, m_Outline, 0, 0, m_DocWidth, m_DocHeight, grow, scale);
}

void TdtpBitmapShape::GetResources(std::vector<TdtpResource*>& list) const {
  TdtpEffectShape::GetResources(list);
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
  if (m_Image->Document() != m_Document) m_Image->SetDocument(m_Document);
  // A picture that cannot be read leaves the shape without it; the rest of the shape loads.
  ReadPictureElement(node.FindChild("Image"), *m_Image,
                     [this](const std::string& message) { ReportError(message); });
  // Cards from before outlines have none: the whole box.
  m_Outline = PictureOutlineFromInt(node.ReadInteger("Outline", poRectangle));
}

void TdtpBitmapShape::SaveToXml(xml::TXmlNode node) const {
  TdtpEffectShape::SaveToXml(node);
  if (m_Image->Document() != m_Document) m_Image->SetDocument(m_Document);
  m_Image->SaveToXml(node.AddChild("Image"));
  node.WriteInteger("Outline", m_Outline, poRectangle);
}

void TdtpBitmapShape::SetStorageMode(int value) {
  if (value < rsNone || value > rsEmbedded) return;
  m_Image->SetStorage(static_cast<TdtpResourceStorage>(value));
}

void TdtpBitmapShape::SetDocument(TdtpDocument* doc) {
  TdtpEffectShape::SetDocument(doc);
  m_Image->SetDocument(doc);
}

} // namespace dtp
