#include "app/card/sheet_pdf.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "app/card/card_settings.h"
#include "app/card/page_raster.h"
#include "app/card/print_sheets.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/storage_file_writer.h"
#include "platform/core/errors.h"
#include "platform/core/task_pool.h"
#include "platform/pdf/pdf_document.h"
#include "platform/raster/bitmap32.h"

namespace dtp::card {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kMarkWidthMm = 0.1;
constexpr double kMarkGapMm = 2;  // between the bleed and a mark
constexpr double kFoldDashMm = 1; // fold marks are dashed

// The picture with `border` pixels more on every side, filled by mirroring its edge.
TBitmap32 Mirrored(const TBitmap32& sheet, int border) {
  const int w = sheet.Width(), h = sheet.Height();
  TBitmap32 out(w + 2 * border, h + 2 * border);
  const auto reflect = [](int v, int n) {
    if (v < 0) v = -v - 1;
    if (v >= n) v = 2 * n - v - 1;
    return std::clamp(v, 0, n - 1);
  };
  for (int y = 0; y < out.Height(); ++y) {
    const TColor32* from = sheet.ScanLine(reflect(y - border, h));
    TColor32* to = out.ScanLine(y);
    for (int x = 0; x < out.Width(); ++x) to[x] = from[reflect(x - border, w)];
  }
  return out;
}

// Marks around a sheet of w × h mm placed at (m, m): a short line pointing at the sheet
// from outside, `off` mm away from it.
void DrawMarks(pdf::TPdfDocument& pdf, TCardFormatId format, double w, double h, double m,
               double off) {
  const double len = m - off - 1;
  if (len <= 0) return;
  // Lines along x = at (vertical) meeting the top and the bottom, or along y = at.
  const auto vertical = [&](double at, double dash) {
    pdf.StrokeLine(m + at, m - off, m + at, m - off - len, kMarkWidthMm, dash);
    pdf.StrokeLine(m + at, m + h + off, m + at, m + h + off + len, kMarkWidthMm, dash);
  };
  const auto horizontal = [&](double at, double dash) {
    pdf.StrokeLine(m - off, m + at, m - off - len, m + at, kMarkWidthMm, dash);
    pdf.StrokeLine(m + w + off, m + at, m + w + off + len, m + at, kMarkWidthMm, dash);
  };
  vertical(0, 0), vertical(w, 0), horizontal(0, 0), horizontal(h, 0);
  for (const TSheetLine& l : SheetLines(format)) {
    const double dash = l.Cut ? 0 : kFoldDashMm;
    if (l.X0 == l.X1)
      vertical(l.X0, dash);
    else
      horizontal(l.Y0, dash);
  }
}

} // namespace

std::string SheetPdf(TdtpDocument& card, TCardFormatId format, const TCardSettings& settings,
                     const TSheetPdfOptions& options) {
  if (!(options.BleedMm >= 0 && options.BleedMm <= kMaxBleedMm))
    throw EDtpError("The bleed must lie between 0 and 3 mm");
  if (!(options.Dpi > 0)) throw EDtpError("Invalid resolution");
  const float dpm = static_cast<float>(options.Dpi / kMmPerInch);
  pdf::TPdfDocument pdf;
  pdf.SetTitle(options.Title);
  pdf.SetCreator("Kartolino");
  const double bleed = options.BleedMm;
  const double margin = options.Marks ? kMarksMarginMm : bleed;
  // Both sheets are built from the card here, on the caller's thread: the card is read by
  // no other. Each sheet is then a document of its own, rendered side by side with the
  // other, its bands on whatever cores are free.
  std::vector<std::unique_ptr<TdtpDocument>> sheets;
  for (TSheetSide side : {ssOutside, ssInside}) {
    CheckCancel(options.Cancel);
    auto sheet = std::make_unique<TdtpDocument>();
    PrepareSheetDocument(*sheet);
    ApplyPrintSettings(*sheet, settings);
    if (BuildSheet(card, format, side, *sheet)) sheets.push_back(std::move(sheet));
  }
  if (sheets.empty()) throw EDtpError("The card has nothing to print");
  // The part of each sheet done, reported together (the sheets finish on different threads).
  std::mutex progressLock;
  std::vector<double> done(sheets.size(), 0.0);
  const auto report = [&](size_t sheet, double part) {
    if (!options.Progress) return;
    std::lock_guard lock(progressLock);
    done[sheet] = part;
    double sum = 0;
    for (double d : done) sum += d;
    options.Progress(sum / static_cast<double>(done.size()));
  };
  struct TSheetPage {
    double Width = 0, Height = 0; // mm
    pdf::TMmRect Box;             // of the picture, bleed included
    pdf::TPdfPicture Picture;
  };
  TTaskPool::Shared().Ordered<TSheetPage>(
      static_cast<int>(sheets.size()), static_cast<int>(sheets.size()),
      [&](int i, int) {
        TdtpDocument& sheet = *sheets[size_t(i)];
        sheet.SetPrintCancel(options.Cancel);
        sheet.OnProgress = [&report, i](TdtpDocument*, TdtpProgressType kind, int, int,
                                        float part) {
          if (kind == ptPrint) report(size_t(i), std::clamp(double(part), 0.0, 1.0));
        };
        sheet.ReportPrintProgress(1, 1, 0);
        TdtpPage& page = *sheet.Pages(0);
        TBitmap32 picture;
        RenderPageAsPrinted(page, dpm, picture);
        CheckCancel(options.Cancel);
        TSheetPage out;
        out.Width = page.PageWidth();
        out.Height = page.PageHeight();
        // The bleed in whole pixels at the picture's own scale, so the sheet's pixels lie
        // exactly on the trim box.
        const int border = static_cast<int>(std::lround(bleed * dpm));
        const double pxW = out.Width / picture.Width(), pxH = out.Height / picture.Height();
        out.Box = {margin - border * pxW, margin - border * pxH,
                   (picture.Width() + 2 * border) * pxW, (picture.Height() + 2 * border) * pxH};
        if (border > 0) picture = Mirrored(picture, border);
        out.Picture = pdf::TPdfDocument::Compress(picture, options.Cancel);
        return out;
      },
      [&](int, TSheetPage&& p) {
        CheckCancel(options.Cancel);
        pdf.BeginPage(p.Width + 2 * margin, p.Height + 2 * margin);
        pdf.SetTrimBox({margin, margin, p.Width, p.Height});
        pdf.SetBleedBox(
            {margin - bleed, margin - bleed, p.Width + 2 * bleed, p.Height + 2 * bleed});
        pdf.DrawPicture(std::move(p.Picture), p.Box);
        if (options.Marks) DrawMarks(pdf, format, p.Width, p.Height, margin, bleed + kMarkGapMm);
      });
  if (pdf.PageCount() == 0) throw EDtpError("The card has nothing to print");
  return pdf.Bytes();
}

void ExportSheetPdf(TdtpDocument& card, TCardFormatId format, const TCardSettings& settings,
                    const TSheetPdfOptions& options, const std::string& file) {
  const std::string bytes = SheetPdf(card, format, settings, options);
  ReplaceFile(DefaultStorageFileSystem(), SaveTarget(file), [&bytes](IStorageFile& out) {
    out.Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  });
}

} // namespace dtp::card
