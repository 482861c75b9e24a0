// Putting pages onto devices: the screen view, printers (in bands of bounded size) and any
// bitmap (thumbnails).

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/model/bitmap_utils.h"
#include "engine/model/document.h"
#include "engine/model/document_copies.h"
#include "engine/model/page.h"
#include "engine/model/render.h"
#include "platform/core/errors.h"
#include "platform/core/numeric.h"
#include "platform/core/task_pool.h"
#include "platform/host/host.h"
#include "platform/host/printer.h"

namespace dtp {

namespace {

constexpr int64_t kMaxBandPixels = 1920000;

TColor32 BackColorOf(TdtpPage& page) {
  return Color32FromColor(page.PageColor()) & 0x00FFFFFFu;
}

// Sizes in device pixels come from page sizes times scales; an absurd page saturates
// instead of overflowing.
int RoundInt(double v) {
  return RoundToInt(v);
}

// A band of the page: where it goes on the device and the page pixels it shows, and the
// part of the page done once it is printed.
struct TBand {
  TRect Dest, Source;
  double Hi;
};

// A band drawn, turned and mirrored, with the device rectangle it is placed on; empty when
// the band shows nothing but the page colour and optimised printing leaves it out.
struct TDrawnBand {
  TBitmap32 Bitmap;
  TRect Placed;
};

// One page being printed: its bands are planned here, drawn (each by a document of its
// own when they are drawn in parallel), and placed on the device.
struct TBandPrinter {
  TRect D;
  bool mirrorH, mirrorV;
  int rotation;
  float dpm;
  TDeviceContext context;
  TColor32 opaquePage;
  bool optimized;

  // Halves the page until each band stays within kMaxBandPixels, in device order.
  void Plan(const TRect& dd, const TRect& ss, double lo, double hi, std::vector<TBand>& out) const {
    const int64_t pixels = int64_t(ss.Width()) * ss.Height();
    if (pixels <= kMaxBandPixels) {
      out.push_back({dd, ss, hi});
      return;
    }
    TRect d1 = dd, d2 = dd, s1 = ss, s2 = ss;
    if (ss.Height() < ss.Width()) {
      const int sh = ss.Width() / 2, dh = dd.Width() / 2;
      s1.Right = s2.Left = ss.Left + sh;
      d1.Right = d2.Left = dd.Left + dh;
    } else {
      const int sh = ss.Height() / 2, dh = dd.Height() / 2;
      s1.Bottom = s2.Top = ss.Top + sh;
      d1.Bottom = d2.Top = dd.Top + dh;
    }
    const double mid = (lo + hi) / 2;
    Plan(d1, s1, lo, mid, out);
    Plan(d2, s2, mid, hi, out);
  }

  TDrawnBand Draw(TdtpPage& page, const TBand& band) const {
    TDrawnBand out;
    TRect db = band.Dest;
    const TRect& sb = band.Source;
    if (sb.Width() <= 0 || sb.Height() <= 0) return out;
    TBitmap32& bmp = out.Bitmap;
    bmp.SetSize(sb.Width(), sb.Height());
    const TFloatRect area{sb.Left / dpm, sb.Top / dpm, sb.Right / dpm, sb.Bottom / dpm};
    DrawShape(page, bmp, area, true, context);
    if (optimized && IsUniformColor(&bmp, opaquePage)) {
      bmp.SetSize(0, 0);
      return out;
    }
    switch (rotation) {
    case 1:
      RotateQuarterCounterClockwise(bmp);
      break;
    case 2:
      RotateHalf(bmp);
      break;
    case 3:
      RotateQuarterClockwise(bmp);
      break;
    default:
      break;
    }
    if (mirrorV) MirrorTopBottom(bmp);
    if (mirrorH) MirrorLeftRight(bmp);
    // Mirroring of the band's place inside the page rectangle.
    const bool quarter = rotation == 1 || rotation == 3;
    const bool flipX = quarter ? mirrorV : mirrorH;
    const bool flipY = quarter ? mirrorH : mirrorV;
    if (flipX) {
      const int w = db.Width();
      db.Left = D.Left + D.Right - db.Right;
      db.Right = db.Left + w;
    }
    if (flipY) {
      const int h = db.Height();
      db.Top = D.Top + D.Bottom - db.Bottom;
      db.Bottom = db.Top + h;
    }
    const int dL = D.Left, dT = D.Top, dR = D.Right, dB = D.Bottom;
    const int bL = db.Left, bT = db.Top, bW = db.Width(), bH = db.Height();
    TRect& placed = out.Placed;
    switch (rotation) {
    case 1:
      placed = {dL + bT - dT, dT + dR - bL - bW, 0, 0};
      placed.Right = placed.Left + bH;
      placed.Bottom = placed.Top + bW;
      break;
    case 2:
      placed = {dL + dR - bL - bW, dT + dB - bT - bH, 0, 0};
      placed.Right = placed.Left + bW;
      placed.Bottom = placed.Top + bH;
      break;
    case 3:
      placed = {dL + dB - bT - bH, dT + bL - dL, 0, 0};
      placed.Right = placed.Left + bH;
      placed.Bottom = placed.Top + bW;
      break;
    default:
      placed = {bL, bT, bL + bW, bT + bH};
      break;
    }
    return out;
  }
};

// Bands drawn ahead of the printer per worker: enough to keep every core busy while the
// printer takes the next one, few enough that memory stays bounded.
constexpr int kBandsAheadPerSlot = 2;

} // namespace

void TdtpDocument::ReportBandProgress(double hi) {
  if (m_PrintProgressTotal > 0 && OnProgress)
    OnProgress(this, ptPrint, m_PrintProgressCount, m_PrintProgressTotal,
               static_cast<float>((m_PrintProgressCount - 1 + hi) / m_PrintProgressTotal));
}

void TdtpDocument::ReportPrintProgress(int count, int total, float percent) {
  m_PrintProgressCount = count;
  m_PrintProgressTotal = total;
  if (OnProgress) OnProgress(this, ptPrint, count, total, percent);
}

void TdtpPage::PrintTo(IPrinter& printer, const TRect& rectIn, bool mirrorH, bool mirrorV,
                       int rotation, float dpm) {
  EnsureLoaded();
  if (!m_Document) return;
  TPrintingGuard printing(*m_Document);
  SetDocAngle(0);
  // A page without area prints as an empty page: nothing reaches the printer.
  if (!HasArea()) return;
  TRect rect = rectIn;
  if (rotation == 1 || rotation == 3) {
    rect.Right = rect.Left + rectIn.Height();
    rect.Bottom = rect.Top + rectIn.Width();
  }
  const double f = std::min(rect.Height() / double(m_DocHeight), rect.Width() / double(m_DocWidth));
  if (dpm == 0) dpm = static_cast<float>(f);
  const int dw = RoundInt(f * m_DocWidth), dh = RoundInt(f * m_DocHeight);
  TRect D;
  D.Left = rect.Left + (rect.Width() - dw) / 2;
  D.Top = rect.Top + (rect.Height() - dh) / 2;
  D.Right = D.Left + dw;
  D.Bottom = D.Top + dh;
  const TRect S{0, 0, RoundInt(double(dpm) * m_DocWidth), RoundInt(double(dpm) * m_DocHeight)};
  TDeviceContext ctx;
  ctx.Device = dtPrinter;
  ctx.BackColor = BackColorOf(*this);
  ctx.ScreenDpm = ctx.RenderDpm = dpm;
  ctx.Quality = m_Document->Quality();
  const TBandPrinter bands{D,
                           mirrorH,
                           mirrorV,
                           rotation,
                           dpm,
                           ctx,
                           ctx.BackColor | 0xFF000000u,
                           m_Document->OptimizedPrinting()};
  std::vector<TBand> plan;
  bands.Plan(D, S, 0, 1, plan);
  const TCancel* cancel = m_Document->PrintCancel();
  const auto print = [&](const TDrawnBand& band, double hi) {
    CheckCancel(cancel);
    if (!band.Bitmap.Empty()) printer.StretchBand(band.Bitmap, band.Placed);
    m_Document->ReportBandProgress(hi);
  };
  TTaskPool& pool = TTaskPool::Shared();
  std::optional<TDocumentCopies> copies;
  if (plan.size() > 1 && pool.Slots() > 1) copies.emplace(*m_Document, pool.Slots());
  if (copies && copies->Usable()) {
    // Each slot draws with its own copy of the document, the same page of it turned and
    // marked as printing as this one is.
    const int index = m_Document->IndexOfPage(this);
    struct TSlot {
      TdtpPage* Page = nullptr;
      std::unique_ptr<TPrintingGuard> Printing;
    };
    std::vector<TSlot> slots(static_cast<size_t>(pool.Slots()));
    slots[0].Page = this;
    pool.Ordered<TDrawnBand>(
        static_cast<int>(plan.size()), kBandsAheadPerSlot * pool.Slots(),
        [&](int i, int slot) {
          CheckCancel(cancel);
          TSlot& s = slots[size_t(slot)];
          if (!s.Page) {
            TdtpDocument& copy = copies->Document(slot);
            TdtpPage* page = copy.Pages(index);
            if (!page) throw EDtpError("The copy of the card lacks a page");
            page->EnsureLoaded();
            s.Printing = std::make_unique<TPrintingGuard>(copy);
            page->SetDocAngle(0);
            s.Page = page;
          }
          return bands.Draw(*s.Page, plan[size_t(i)]);
        },
        [&](int i, TDrawnBand&& band) { print(band, plan[size_t(i)].Hi); });
  } else {
    for (const TBand& band : plan) print(bands.Draw(*this, band), band.Hi);
  }
  if (m_Document->Performance() == dpMemoryOverSpeed) FreeCaches();
}

void TdtpPage::PrintTo150(IPrinter& printer, const TRect& rect, bool mirrorH, bool mirrorV,
                          int rotation) {
  PrintTo(printer, rect, mirrorH, mirrorV, rotation, kDpm150);
}

void TdtpPage::DrawTo(TBitmap32& target, const TRect& rect, float maxDpm, bool fit) {
  EnsureLoaded();
  if (!m_Document) return;
  TPrintingGuard printing(*m_Document);
  // A page without area draws nothing; the target keeps what it showed.
  if (!HasArea()) return;
  TDeviceContext ctx;
  ctx.Device = dtPrinter;
  ctx.BackColor = BackColorOf(*this);
  ctx.ScreenDpm = m_Document->ScreenDpm();
  ctx.RenderDpm = std::min(m_Document->RenderDpm(), maxDpm);
  ctx.Quality = m_Document->Quality();
  const int w = std::max(1, RoundInt(double(ctx.ScreenDpm) * m_DocWidth));
  const int h = std::max(1, RoundInt(double(ctx.ScreenDpm) * m_DocHeight));
  TRect dest{rect.Left, rect.Top, rect.Left + w, rect.Top + h};
  if (fit) {
    const double s = std::min(rect.Height() / double(h), rect.Width() / double(w));
    const int fw = RoundInt(w * s), fh = RoundInt(h * s);
    dest.Left = rect.Left + (rect.Width() - fw) / 2;
    dest.Top = rect.Top + (rect.Height() - fh) / 2;
    dest.Right = dest.Left + fw;
    dest.Bottom = dest.Top + fh;
  }
  m_Document->SetDevice(dtPrinter);
  TBitmap32 bmp(w, h);
  DrawShape(*this, bmp, {0, 0, m_DocWidth, m_DocHeight}, true, ctx);
  // Put the picture where it belongs, shrinking with the linear kernel when needed.
  bmp.StretchFilter =
      int64_t(dest.Width()) * dest.Height() < int64_t(w) * h ? sfLinear : ctx.Quality;
  bmp.DrawMode = dmOpaque;
  target.Draw(dest, TRect{0, 0, w, h}, bmp);
}

void TdtpDocument::Print(const std::vector<int>& pageIndexes, IPrinter& printer) {
  CheckBusy();
  const int n = static_cast<int>(pageIndexes.size());
  ReportPrintProgress(0, n, 0);
  printer.BeginDocument();
  const TPoint sheet = printer.PhysicalSize();
  const TPoint offset = printer.PhysicalOffset();
  try {
    for (int i = 0; i < n; ++i) {
      CheckCancel(m_PrintCancel);
      ReportPrintProgress(i + 1, n, float(i) / n);
      TdtpPage* page = Pages(pageIndexes[static_cast<size_t>(i)]);
      if (!page) continue;
      const TRect r{-offset.X, -offset.Y, sheet.X - offset.X, sheet.Y - offset.Y};
      page->EnsureLoaded();
      const double pw = page->DocWidth(), ph = page->DocHeight();
      const double f0 = std::min(sheet.Y / ph, sheet.X / pw);
      const double f1 = std::min(sheet.X / ph, sheet.Y / pw);
      page->PrintTo(printer, r, false, false, f0 < f1 ? 1 : 0, PrinterDpm());
      if (i < n - 1) {
        printer.NewPage();
        ReportPrintProgress(i + 1, n, float(i + 1) / n);
      }
    }
  } catch (...) {
    // A cancelled or failed print reports no more progress; the printer's job is the
    // caller's to abort.
    m_PrintProgressTotal = 0;
    throw;
  }
  printer.EndDocument();
  ReportPrintProgress(n, n, 100);
  m_PrintProgressTotal = 0;
}

void TdtpDocument::PrintAll(IPrinter& printer) {
  std::vector<int> pages(static_cast<size_t>(PageCount()));
  for (int i = 0; i < PageCount(); ++i) pages[static_cast<size_t>(i)] = i;
  Print(pages, printer);
}

void TdtpDocument::PrintRange(int first, int count, IPrinter& printer) {
  std::vector<int> pages;
  for (int i = 0; i < count; ++i) pages.push_back(first + i);
  Print(pages, printer);
}

bool TdtpDocument::PaintPage(const TRect& clip, TBitmap32& out) {
  if (IsPrinting() || IsLoading()) return false;
  if (clip.Width() <= 0 || clip.Height() <= 0) return false;
  out.SetSize(clip.Width(), clip.Height());
  out.Clear(Color32FromColor(m_Color));
  // A page without area shows as the view's colour alone.
  if (TdtpPage* page = CurrentPage(); page && page->HasArea()) {
    TDeviceContext ctx;
    ctx.Device = dtScreen;
    ctx.BackColor = BackColorOf(*page);
    ctx.ScreenDpm = m_ScreenDpm;
    ctx.RenderDpm = m_RenderAtScreenRes ? m_ScreenDpm : m_RenderDpm;
    ctx.Quality = m_Quality;
    const TFloatPoint a = ScreenToDoc({float(clip.Left), float(clip.Top)});
    const TFloatPoint b = ScreenToDoc({float(clip.Right), float(clip.Bottom)});
    DrawShape(*page, out, {a.X, a.Y, b.X, b.Y}, false, ctx);
  }
  // A cache build showed the busy cursor; the view's own comes back.
  ApplyCursor(m_ControlCursor);
  return true;
}

} // namespace dtp
