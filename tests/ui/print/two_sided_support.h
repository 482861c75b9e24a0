#pragma once
// What the tests of two-sided printing share: a card whose panels show when turned or moved,
// the printer's stored lessons forgotten, the sheets as printed compared with the sheets as
// rendered, and the print dialog and feed assistant answered as a person would.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPrintDialog>
#include <QPushButton>
#include <QSettings>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/card/card_settings.h"
#include "app/card/page_raster.h"
#include "app/card/print_sheets.h"
#include "app/card/printer_setup.h"
#include "app/ui/print/feed_assistant.h"
#include "app/ui/print/feed_picture.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "ui_support.h"

namespace kartolino::test {

inline constexpr int kDpi = 72;      // whole sheets compared
inline constexpr int kFineDpi = 300; // positions measured
// An A5 sheet on both sides.
inline constexpr auto kA5Format = dtp::card::TCardFormatId::A5FoldedToA6Landscape;
inline const QString kPdfPrinter = QStringLiteral("PDF");

// Each card page gets a page colour of its own and a dark marker square near its top-left
// corner: a missing, turned or moved panel shows.
inline void DecorateCard(dtp::TdtpDocument& card) {
  static const dtp::TColor kPageColors[] = {0xE0F0FF, 0xFFF0E0, 0xE0FFE0, 0xF0E0FF};
  for (int i = 0; i < card.PageCount(); ++i) {
    dtp::TdtpPage& page = *card.Pages(i);
    page.SetPageColor(kPageColors[i % 4]);
    auto marker = std::make_unique<dtp::TdtpRectangleShape>();
    marker->SetBounds(8, 8, 50 + 4 * float(i), 30);
    marker->SetFillColor(0x202020);
    marker->SetUseOutline(false);
    page.AddShape(std::move(marker));
  }
}

inline dtp::card::TCardSettings DeviceQuality() {
  dtp::card::TCardSettings s;
  s.PrintQualityLevel = dtp::pqDevice;
  return s;
}

inline void ForgetPrinters() {
  QSettings store("Zelvora", "Kartolino");
  store.remove("DRUCKER");
  store.sync();
}

inline QString ShotFolder() {
  const QString folder = QCoreApplication::applicationDirPath() + "/duplex-shots";
  QDir().mkpath(folder);
  return folder;
}

inline QImage Expected(dtp::TdtpDocument& card, dtp::card::TCardFormatId format,
                       dtp::card::TSheetSide side, int dpi) {
  dtp::TdtpDocument sheet;
  dtp::card::PrepareSheetDocument(sheet);
  dtp::card::ApplyPrintSettings(sheet, DeviceQuality());
  if (!dtp::card::BuildSheet(card, format, side, sheet)) return {};
  dtp::TBitmap32 rendered;
  dtp::card::RenderPageAsPrinted(*sheet.Pages(0), float(dpi / 25.4), rendered);
  return QImage(reinterpret_cast<const uchar*>(rendered.Bits()), rendered.Width(),
                rendered.Height(), rendered.Width() * 4, QImage::Format_RGB32)
      .copy();
}

// The share of the area both pictures cover whose pixels differ by more than a little in
// any channel (the PDF holds the bands losslessly; edges may round by a pixel).
inline double DifferingShare(const QImage& a, const QImage& b) {
  const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
  if (w == 0 || h == 0) return 1;
  qsizetype differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      differing += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))}) > 24;
    }
  return double(differing) / (double(w) * h);
}

// The centre of the dark ink (the markers) in pixels.
inline QPointF DarkCentre(const QImage& image) {
  double sx = 0, sy = 0, sw = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int g = qGray(image.pixel(x, y));
      if (g >= 100) continue;
      sx += (x + 0.5) * (255 - g);
      sy += (y + 0.5) * (255 - g);
      sw += 255 - g;
    }
  return sw > 0 ? QPointF(sx / sw, sy / sw) : QPointF(-1, -1);
}

// Ink at the place, give or take a pixel each way (a hairline lands on whole pixels).
inline bool DarkAt(const QImage& image, double xMm, double yMm, int dpi) {
  const int x = int(xMm / 25.4 * dpi), y = int(yMm / 25.4 * dpi);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (qGray(image.pixel(x + dx, y + dy)) < 128) return true;
  return false;
}

inline bool WhiteAt(const QImage& image, double xMm, double yMm, int dpi) {
  const int x = int(xMm / 25.4 * dpi), y = int(yMm / 25.4 * dpi);
  return qGray(image.pixel(x, y)) > 200;
}

inline void AcceptPrintDialog() {
  WhenModal<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
}

inline void ContinueFeedAssistant(dtp::card::TFeedPlan* shown = nullptr) {
  WhenModal<kartolino::FeedAssistantDialog>([shown](kartolino::FeedAssistantDialog* d) {
    if (shown) *shown = Child<FeedPicture>(d, "feedPicture")->Plan();
    Child<QPushButton>(d, "continueButton")->click();
  });
}

} // namespace kartolino::test
