#include "app/card/print_sheets.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>

#include "app/card/card_formats.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/locked_bitmap.h"
#include "engine/persistence/stream_storage.h"
#include "platform/core/errors.h"
#include "platform/xml/xml.h"

namespace dtp::card {

namespace {

// Card pages by position: the back is the last page of the format, the flap the third page
// of the twice-folded ones.
constexpr int kFront = 0, kInside = 1, kBack = 2, kFlap = 2, kBack4 = 3;

struct TFormatSheets {
  std::vector<TSheetPlacement> Inside;
  std::vector<TSheetPlacement> Outside;
};

// Two cards of 148 mm on an A4 sheet of 297 mm (formats 0 and 1) leave a millimetre spare:
// it lies between them, where they are cut apart, and each card reaches its own edge of the
// sheet (a bleed past it mirrors the card, not a white strip).
const TFormatSheets kSheets[kCardFormatCount] = {
    {{{kInside, 0, 0, 0}, {kInside, 0, 0, 149}},
     {{kBack, 0, 0, 0}, {kFront, 0, 105, 0}, {kBack, 0, 0, 149}, {kFront, 0, 105, 149}}},
    {{{kInside, 90, 0, 148}, {kInside, 90, 0, 297}},
     {{kBack, 270, 105, 0},
      {kFront, 90, 105, 148},
      {kBack, 270, 105, 149}, // under the lower card's front and inside, as they lie
      {kFront, 90, 105, 297}}},
    {{{kInside, 270, 210, 0}}, {{kBack, 90, 0, 297}, {kFront, 90, 0, 148}}},
    {{{kInside, 0, 0, 0}}, {{kBack, 0, 0, 148}, {kFront, 180, 210, 148}}},
    {{{kInside, 270, 210, 0}}, {{kFront, 90, 0, 99}, {kBack4, 90, 0, 198}, {kFlap, 90, 0, 297}}},
    {{{kInside, 0, 0, 0}},
     {{kFront, 180, 210, 99}, {kBack4, 180, 210, 198}, {kFlap, 180, 210, 297}}},
    {{{kInside, 270, 148, 0}}, {{kBack, 90, 0, 210}, {kFront, 90, 0, 105}}},
    {{{kInside, 0, 0, 0}}, {{kBack, 0, 0, 105}, {kFront, 180, 148, 105}}},
    {{{kFront, 90, 0, 148}}, {}},
};

void SetMarginsToZero(TdtpPage& page) {
  page.SetMarginLeft(0);
  page.SetMarginTop(0);
  page.SetMarginRight(0);
  page.SetMarginBottom(0);
}

// Copies stand on the sheet as pages of the sheet's document: a card page that follows the
// card's defaults must find the same colour and background there.
void TakeCardDefaults(TdtpDocument& card, TdtpDocument& sheet) {
  sheet.SetDefaultPageColor(card.DefaultPageColor());
  sheet.SetDefaultGridColor(card.DefaultGridColor());
  sheet.SetDefaultBackgroundTiled(card.DefaultBackgroundTiled());
  // The card's pages read their outside files as the card does: from its folder, and
  // beyond it only where the card may.
  sheet.SetCardFileName(card.CardFileName());
  sheet.SetOutsideFilesAllowed(card.OutsideFilesAllowed());
  const TLockedBitmap background = TLockedBitmap::TryLock(&card.DefaultBgrImage());
  sheet.SetDefaultBackground(background.get());
}

// The pictures of a copied page are read from the sheet's own storage by their part names;
// the card's storage is only read, never shared, so nothing the sheet does reaches the card.
void CopyParts(const TdtpPage& source, const TdtpDocument& card, TdtpDocument& sheet) {
  IStreamStorage* from = card.Storage();
  IStreamStorage* to = sheet.Storage();
  if (!from || !to || from == to) return;
  std::vector<std::string> names;
  source.GetResourceNames(names);
  for (const std::string& name : names)
    if (from->StreamExists(name)) to->WriteStream(name, from->ReadStream(name));
}

} // namespace

TSheetSize SheetSize(TCardFormatId format, TSheetSide side) {
  CardFormat(format); // rejects an unknown format
  if (format == TCardFormatId::Postcard)
    return side == ssInside ? TSheetSize{105, 148} : TSheetSize{0, 0};
  if (format == TCardFormatId::A5FoldedToA6Portrait ||
      format == TCardFormatId::A5FoldedToA6Landscape)
    return {148, 210};
  return {210, 297};
}

const std::vector<TSheetPlacement>& SheetPlacements(TCardFormatId format, TSheetSide side) {
  CardFormat(format);
  const TFormatSheets& sheets = kSheets[CardFormatNumber(format)];
  return side == ssInside ? sheets.Inside : sheets.Outside;
}

namespace {

struct TPanel {
  int Page;
  double Left, Top, Right, Bottom;
};

// The rectangle a placed card page covers on the sheet (it turns about its top-left
// corner, counter-clockwise, by a multiple of 90 degrees).
TPanel PanelOf(const TSheetPlacement& p, const TCardPageSpec& page) {
  const double a = p.Angle * std::numbers::pi / 180;
  const double c = std::round(std::cos(a)), s = std::round(std::sin(a));
  double xs[2], ys[2];
  for (int i = 0; i < 2; ++i) {
    const double u = i ? page.Width : 0, v = i ? page.Height : 0;
    xs[i] = p.X + u * c + v * s;
    ys[i] = p.Y - u * s + v * c;
  }
  return {p.Page, std::min(xs[0], xs[1]), std::min(ys[0], ys[1]), std::max(xs[0], xs[1]),
          std::max(ys[0], ys[1])};
}

// Panels closer than this meet (A4's 297 mm hold two panels of 148 mm with 1 mm between).
constexpr double kMeetMm = 2;
// A strip this wide between two cards is cut away rather than split.
constexpr double kGutterMm = 0.5;

} // namespace

std::vector<int> SheetPages(TCardFormatId format, TSheetSide side) {
  const TCardFormat& f = CardFormat(format);
  std::vector<TPanel> panels;
  for (const TSheetPlacement& p : SheetPlacements(format, side))
    panels.push_back(PanelOf(p, f.Pages[static_cast<size_t>(p.Page)]));
  // Panels side by side share their top; one below another starts past the other's top.
  std::stable_sort(panels.begin(), panels.end(), [](const TPanel& a, const TPanel& b) {
    if (std::abs(a.Top - b.Top) >= kMeetMm) return a.Top < b.Top;
    return a.Left < b.Left;
  });
  std::vector<int> pages;
  for (const TPanel& p : panels)
    if (std::find(pages.begin(), pages.end(), p.Page) == pages.end()) pages.push_back(p.Page);
  return pages;
}

std::vector<TSheetLine> SheetLines(TCardFormatId format) {
  const TCardFormat& f = CardFormat(format);
  std::vector<TPanel> panels;
  for (const TSheetPlacement& p : SheetPlacements(format, ssOutside))
    panels.push_back(PanelOf(p, f.Pages[static_cast<size_t>(p.Page)]));
  std::vector<TSheetLine> lines;
  // Adds a piece, joining it to a collinear line of the same kind it touches.
  const auto add = [&lines](TSheetLine l) {
    for (TSheetLine& o : lines) {
      if (o.Cut != l.Cut) continue;
      const bool vertical = l.X0 == l.X1 && o.X0 == o.X1 && std::abs(l.X0 - o.X0) < 0.01f;
      const bool horizontal = l.Y0 == l.Y1 && o.Y0 == o.Y1 && std::abs(l.Y0 - o.Y0) < 0.01f;
      if (vertical && l.Y0 <= o.Y1 + kMeetMm && o.Y0 <= l.Y1 + kMeetMm) {
        o.Y0 = std::min(o.Y0, l.Y0), o.Y1 = std::max(o.Y1, l.Y1);
        return;
      }
      if (horizontal && l.X0 <= o.X1 + kMeetMm && o.X0 <= l.X1 + kMeetMm) {
        o.X0 = std::min(o.X0, l.X0), o.X1 = std::max(o.X1, l.X1);
        return;
      }
    }
    lines.push_back(l);
  };
  for (size_t i = 0; i < panels.size(); ++i)
    for (size_t j = 0; j < panels.size(); ++j) {
      const TPanel &a = panels[i], &b = panels[j];
      const bool cut = a.Page == b.Page;
      // b right of a, or b below a: each pair once.
      const double gapX = b.Left - a.Right, gapY = b.Top - a.Bottom;
      const double top = std::max(a.Top, b.Top), bottom = std::min(a.Bottom, b.Bottom);
      const double left = std::max(a.Left, b.Left), right = std::min(a.Right, b.Right);
      // Cards with a strip between them are cut at both their edges, so neither keeps a
      // white sliver of it; a fold runs through the middle.
      const bool gutter = cut && std::max(gapX, gapY) >= kGutterMm;
      if (gapX > -0.01 && gapX < kMeetMm && bottom - top > kMeetMm) {
        for (double at : gutter ? std::vector{a.Right, b.Left} : std::vector{a.Right + gapX / 2}) {
          const auto x = static_cast<float>(at);
          add({x, static_cast<float>(top), x, static_cast<float>(bottom), cut});
        }
      } else if (gapY > -0.01 && gapY < kMeetMm && right - left > kMeetMm) {
        for (double at : gutter ? std::vector{a.Bottom, b.Top} : std::vector{a.Bottom + gapY / 2}) {
          const auto y = static_cast<float>(at);
          add({static_cast<float>(left), y, static_cast<float>(right), y, cut});
        }
      }
    }
  return lines;
}

TDuplexEdge DuplexEdge(TCardFormatId format) {
  // Every two-sheet format lays the inside sheet out for a turn over the long edge: a side
  // fold keeps top and bottom, and the top-folded formats (1, 3, 6, 7) place their inside
  // upside down against the front already.
  CardFormat(format);
  return SheetPlacements(format, ssOutside).empty() ? deNone : deLongEdge;
}

void PrepareSheetDocument(TdtpDocument& sheet) {
  sheet.SetDefaultPageWidth(210);
  sheet.SetDefaultPageHeight(297);
  sheet.SetDefaultMarginLeft(15);
  sheet.SetDefaultMarginTop(15);
  sheet.SetDefaultMarginRight(15);
  sheet.SetDefaultMarginBottom(15);
  sheet.SetDefaultGridSize(5);
  sheet.SetOptimizedPrinting(true);
  sheet.SetRenderDPI(300);
  sheet.SetFontEmbedding(false);
  sheet.SetPageCount(1);
  sheet.SetCurrentPageIndex(0);
}

bool BuildSheet(TdtpDocument& card, TCardFormatId format, TSheetSide side, TdtpDocument& sheet) {
  const std::vector<TSheetPlacement>& placements = SheetPlacements(format, side);
  if (sheet.PageCount() == 0) PrepareSheetDocument(sheet);
  TdtpPage& page = *sheet.Pages(0);
  page.SetVisible(false);
  page.ClearShapes();
  const TSheetSize size = SheetSize(format, side);
  if (size.Width > 0) {
    page.SetDocWidth(size.Width);
    page.SetDocHeight(size.Height);
  }
  if (placements.empty()) return false;
  page.SetVisible(true);
  SetMarginsToZero(page);
  TakeCardDefaults(card, sheet);
  // Each card page is written once; every copy of it is a fresh page read from that XML,
  // so the card itself is never touched.
  xml::TXmlDocument written;
  xml::TXmlNode root = written.CreateRoot("Pages");
  std::vector<xml::TXmlNode> nodes(static_cast<size_t>(card.PageCount()));
  for (const TSheetPlacement& p : placements) {
    if (p.Page >= card.PageCount()) continue; // the card has no page at this position
    xml::TXmlNode& node = nodes[static_cast<size_t>(p.Page)];
    if (!node) {
      TdtpPage& source = *card.Pages(p.Page);
      source.EnsureLoaded();
      // Listing the parts gives a picture not yet written its part name before the XML
      // records it.
      CopyParts(source, card, sheet);
      node = root.AddChild("Page");
      source.SaveToXml(node);
    }
    // The copy joins the sheet before it reads the XML, so that its pictures find their
    // parts in the sheet's storage.
    auto& copy = static_cast<TdtpPage&>(*page.Shapes(page.AddShape(std::make_unique<TdtpPage>())));
    copy.LoadFromXml(node);
    copy.SetDocAngle(p.Angle);
    copy.SetDocLeft(p.X);
    copy.SetDocTop(p.Y);
    SetMarginsToZero(copy);
  }
  return true;
}

std::string SheetFileName(const std::string& cardFile, TSheetSide side, const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path card(cardFile);
  const bool named = !cardFile.empty() && !card.stem().empty();
  const fs::path dir = named ? card.parent_path() : fs::path(folder);
  const std::string name = named ? card.stem().string() : std::string("Unbenannt");
  return (dir / (name + (side == ssInside ? "-innen.pdf" : "-aussen.pdf"))).string();
}

} // namespace dtp::card
