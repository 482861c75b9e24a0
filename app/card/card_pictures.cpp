/*
 * Places pictures from files on the document's current page, fitted to the panels of the card's
 * format. CurrentPanels supplies the panels, or the whole page when the document has no format
 * tag. PanelRoom picks the nearest panel and trims the page margins from it. FitPictureToPanel
 * shrinks a new picture into that room, then PlacePicture or PlacePictureCentred positions it
 * through Put. PlaceholderAt finds an empty frame under a point, and FillPlaceholder swaps in a
 * filled copy. PastePoint picks a paste target, and DrawPicturePreview renders a picture alone on
 * a throwaway one-page document.
 */
#include "app/card/card_pictures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

#include "app/card/card_formats.h"
#include "app/card/card_objects.h"
#include "app/card/card_panels.h"
#include "engine/codecs/raster_formats.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "engine/persistence/locked_bitmap.h"

namespace dtp::card {

bool IsPictureFile(const std::string& fileName) {
  std::string ext = ExtractFileExt(fileName);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Metafiles are accepted by extension alone; the extension is lowercased first so ".EMF" also
  // matches.
  if (ext == ".wmf" || ext == ".emf") return true;
  // A name without an extension is never taken as a picture, whatever the raster lookup would say.
  return !ext.empty() && FindRasterFormat(fileName) != nullptr;
}

namespace {

std::vector<TFloatRect> CurrentPanels(const TdtpDocument& doc) {
  const TdtpPage* page = doc.CurrentPage();
  if (!page) return {};
  if (const std::optional<TCardFormatId> format = CardFormatOfTag(doc))
    return PagePanels(*format, page->DocWidth(), page->DocHeight());
  return {{0, 0, page->DocWidth(), page->DocHeight()}};
}

float Clamp(float v, float low, float high) {
  return std::max(low, std::min(v, high));
}

// How far `p` lies outside `r` (0 inside).
float Distance(const TFloatRect& r, TFloatPoint p) {
  // Clamping gives the nearest point of r. For r {0,0,74,105} and p (80,50), dx is 6 and dy is 0,
  // giving a distance of 6.
  const float dx = p.X - Clamp(p.X, r.Left, r.Right), dy = p.Y - Clamp(p.Y, r.Top, r.Bottom);
  return std::sqrt(dx * dx + dy * dy);
}

TFloatRect Overlap(const TFloatRect& a, const TFloatRect& b) {
  const TFloatRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                     std::min(a.Bottom, b.Bottom)};
  // Rectangles that only touch or do not meet give an empty rectangle, whose area is zero.
  return r.Right > r.Left && r.Bottom > r.Top ? r : TFloatRect{};
}

TFloatPoint Middle(const TFloatRect& r) {
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// Puts the made picture on the page with its corner at (x, y) and selects it.
TdtpShape* Put(TdtpDocument& doc, std::unique_ptr<TdtpShape> shape, float x, float y) {
  shape->SetBoundsFromRect({x, y, x + shape->DocWidth(), y + shape->DocHeight()});
  // The shape is handed to the document next, so the raw pointer is taken first.
  TdtpShape* placed = shape.get();
  doc.AddShape(std::move(shape));
  TUpdateGuard update(doc);
  doc.ClearSelection();
  placed->SetSelected(true);
  return placed;
}

} // namespace

TFloatRect PanelRoom(const TdtpDocument& doc, TFloatPoint at) {
  TdtpPage* page = doc.CurrentPage();
  const std::vector<TFloatRect> panels = CurrentPanels(doc);
  if (!page || panels.empty()) return {};
  const TFloatRect* panel = &panels.front();
  for (const TFloatRect& p : panels)
    if (Distance(p, at) < Distance(*panel, at)) panel = &p;
  // A panel {74,0,148,105} with 5 mm margins becomes {79,5,143,100}.
  return {panel->Left + page->MarginLeft(), panel->Top + page->MarginTop(),
          panel->Right - page->MarginRight(), panel->Bottom - page->MarginBottom()};
}

TdtpSnapBitmap* PlaceholderAt(TdtpDocument& doc, TFloatPoint at) {
  TdtpPage* page = doc.CurrentPage();
  if (!page) return nullptr;
  // The point is moved from page-corner mm into document coordinates, then into each frame's own
  // coordinates.
  const TFloatPoint p{page->DocLeft() + at.X, page->DocTop() + at.Y};
  // Shapes are searched from last to first, so the last one in the page's order wins.
  for (int i = page->ShapeCount() - 1; i >= 0; --i) {
    auto* frame = dynamic_cast<TdtpSnapBitmap*>(page->Shapes(i));
    if (!frame || !frame->Visible() || frame->Image().HasContent()) continue;
    const TFloatPoint local = frame->DocToLocal(p);
    if (local.X >= 0 && local.Y >= 0 && local.X <= frame->DocWidth() &&
        local.Y <= frame->DocHeight())
      return frame;
  }
  return nullptr;
}

TdtpShape* FillPlaceholder(TdtpDocument& doc, TdtpSnapBitmap& placeholder,
                           const std::string& fileName) {
  TdtpPage* page = doc.CurrentPage();
  // Returns -1 when there is no page or the placeholder is not on it, and that case returns null.
  const int index = page ? page->IndexOfShape(&placeholder) : -1;
  if (index < 0) return nullptr;
  // The filled frame is made (and checked) beside the card, then takes the placeholder's
  // place: undo gives the empty frame back.
  auto filled = std::make_unique<TdtpSnapBitmap>();
  filled->Assign(placeholder);
  filled->SetFit(TPictureFit::Fill);
  filled->SetCrop({});
  filled->Image().LoadFromFile(fileName);
  {
    TLockedBitmap bitmap(&filled->Image());
    // The lock sits in its own scope so it ends before the frame is moved into the document.
    // Throwing here discards the copy before the document is touched.
    if (!bitmap.get()) ThrowNotPicture(fileName);
  }
  TdtpShape* placed = filled.get();
  TUndoGuard step(doc);
  // Deleting and inserting at the same index keeps the frame's place in the page's order.
  doc.DeleteShape(index);
  doc.InsertShapeAt(index, std::move(filled));
  TUpdateGuard update(doc);
  doc.ClearSelection();
  placed->SetSelected(true);
  return placed;
}

TFloatPoint PastePoint(const TdtpDocument& doc, const TFloatRect& visible) {
  const std::vector<TFloatRect> panels = CurrentPanels(doc);
  if (panels.empty()) return {};
  TFloatRect best = Overlap(panels.front(), visible);
  for (const TFloatRect& p : panels) {
    const TFloatRect shown = Overlap(p, visible);
    // The comparison is strict, so the first of equal overlaps is kept.
    if (shown.Width() * shown.Height() > best.Width() * best.Height()) best = shown;
  }
  // If no panel overlaps the view, best has zero width and the first panel's middle is used.
  return Middle(best.Width() > 0 ? best : panels.front());
}

void FitPictureToPanel(const TdtpDocument& doc, TdtpShape& picture, TFloatPoint at) {
  const TFloatRect room = PanelRoom(doc, at);
  const float roomWidth = room.Width(), roomHeight = room.Height();
  const float width = picture.DocWidth(), height = picture.DocHeight();
  // A degenerate room or picture is left unchanged; for example, PanelRoom gives an empty room
  // without a page.
  if (roomWidth <= 0 || roomHeight <= 0 || width <= 0 || height <= 0) return;
  if (width <= roomWidth && height <= roomHeight) return;
  // For a 64×95 room and a 4000×3000 picture, the scales are 0.016 and about 0.0317. The smaller
  // one wins, giving 64×48.
  const float scale = std::min(roomWidth / width, roomHeight / height);
  const float left = picture.DocLeft(), top = picture.DocTop();
  picture.SetBoundsFromRect({left, top, left + width * scale, top + height * scale});
}

TdtpShape* PlacePicture(TdtpDocument& doc, const std::string& fileName, float x, float y) {
  if (!doc.CurrentPage()) return nullptr;
  // Made (and checked) before the card is touched.
  std::unique_ptr<TdtpShape> shape = MakePicture(fileName);
  // This call only sizes the picture; Put sets its position.
  FitPictureToPanel(doc, *shape, {x, y});
  return Put(doc, std::move(shape), x, y);
}

TdtpShape* PlacePictureCentred(TdtpDocument& doc, const std::string& fileName, float x, float y) {
  if (!doc.CurrentPage()) return nullptr;
  std::unique_ptr<TdtpShape> shape = MakePicture(fileName);
  FitPictureToPanel(doc, *shape, {x, y});
  const TFloatRect room = PanelRoom(doc, {x, y});
  const float w = shape->DocWidth(), h = shape->DocHeight();
  // The upper bound never falls below room.Left, so a picture wider than the room sticks at its
  // left edge. In the room 79..143, a 40 mm picture at x 140 would start at 120 and is clamped to
  // 103.
  const float left = Clamp(x - w / 2, room.Left, std::max(room.Left, room.Right - w));
  const float top = Clamp(y - h / 2, room.Top, std::max(room.Top, room.Bottom - h));
  return Put(doc, std::move(shape), left, top);
}

void DrawPicturePreview(const std::string& fileName, int width, int height, TBitmap32& out) {
  TdtpDocument doc;
  DesignCardDocument(doc);
  std::unique_ptr<TdtpShape> shape = MakePicture(fileName);
  doc.SetPageCount(1);
  TdtpPage& page = *doc.Pages(0);
  // The page is kept at least 1 mm on each side, and the picture is stretched over the whole page.
  page.SetDocWidth(std::max(1.0f, shape->DocWidth()));
  page.SetDocHeight(std::max(1.0f, shape->DocHeight()));
  shape->SetBoundsFromRect({0, 0, page.DocWidth(), page.DocHeight()});
  doc.SetCurrentPageIndex(0);
  doc.AddShape(std::move(shape));
  // The bitmap is at least 1×1 and is cleared to white before the page is drawn into all of it.
  out.SetSize(std::max(1, width), std::max(1, height));
  out.Clear(0xFFFFFFFF);
  page.DrawTo(out, {0, 0, out.Width(), out.Height()}, doc.RenderDpm(), true);
}

} // namespace dtp::card
