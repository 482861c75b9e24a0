#include "app/card/card_pictures.h"

#include <algorithm>
#include <cctype>

#include "app/card/card_formats.h"
#include "app/card/card_objects.h"
#include "engine/codecs/raster_formats.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"

namespace dtp::card {

bool IsPictureFile(const std::string& fileName) {
  std::string ext = ExtractFileExt(fileName);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".wmf" || ext == ".emf") return true;
  return !ext.empty() && FindRasterFormat(fileName) != nullptr;
}

void FitPictureToPage(const TdtpDocument& doc, TdtpShape& picture) {
  TdtpPage* page = doc.CurrentPage();
  if (!page) return;
  const float roomWidth = page->DocWidth() - page->MarginLeft() - page->MarginRight();
  const float roomHeight = page->DocHeight() - page->MarginTop() - page->MarginBottom();
  const float width = picture.DocWidth(), height = picture.DocHeight();
  if (roomWidth <= 0 || roomHeight <= 0 || width <= 0 || height <= 0) return;
  if (width <= roomWidth && height <= roomHeight) return;
  const float scale = std::min(roomWidth / width, roomHeight / height);
  const float left = picture.DocLeft(), top = picture.DocTop();
  picture.SetBoundsFromRect({left, top, left + width * scale, top + height * scale});
}

TdtpShape* PlacePicture(TdtpDocument& doc, const std::string& fileName, float x, float y) {
  if (!doc.CurrentPage()) return nullptr;
  // Made (and checked) before the card is touched.
  std::unique_ptr<TdtpShape> shape = MakePicture(fileName);
  FitPictureToPage(doc, *shape);
  shape->SetBoundsFromRect({x, y, x + shape->DocWidth(), y + shape->DocHeight()});
  TdtpShape* placed = shape.get();
  doc.AddShape(std::move(shape));
  TUpdateGuard update(doc);
  doc.ClearSelection();
  placed->SetSelected(true);
  return placed;
}

void DrawPicturePreview(const std::string& fileName, int width, int height, TBitmap32& out) {
  TdtpDocument doc;
  DesignCardDocument(doc);
  std::unique_ptr<TdtpShape> shape = MakePicture(fileName);
  doc.SetPageCount(1);
  TdtpPage& page = *doc.Pages(0);
  page.SetDocWidth(std::max(1.0f, shape->DocWidth()));
  page.SetDocHeight(std::max(1.0f, shape->DocHeight()));
  shape->SetBoundsFromRect({0, 0, page.DocWidth(), page.DocHeight()});
  doc.SetCurrentPageIndex(0);
  doc.AddShape(std::move(shape));
  out.SetSize(std::max(1, width), std::max(1, height));
  out.Clear(0xFFFFFFFF);
  page.DrawTo(out, {0, 0, out.Width(), out.Height()}, doc.RenderDpm(), true);
}

} // namespace dtp::card
