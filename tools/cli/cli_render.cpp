/*
 * Renders one page, or every page, of a card to PNG files and, when asked, prints how long each
 * engine phase took. Render loads the card and checks the page number, then turns dpi into dots
 * per millimetre. It hands the pages to the shared task pool, which draws them in parallel and
 * passes the pictures back in page order for writing. PageFile names each file when all pages are
 * written. PrintTimings reads the totals the phase timer gathered between Reset and the end of the
 * render.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iomanip>
#include <string>

#include "app/card/page_raster.h"
#include "engine/model/document.h"
#include "engine/model/document_copies.h"
#include "engine/model/page.h"
#include "platform/core/phase_timer.h"
#include "platform/core/task_pool.h"
#include "platform/raster/bitmap32.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_options.h"

namespace dtp::cli {

namespace {

// The phase totals of a render and what the phases leave over, in milliseconds.
void PrintTimings(double totalSeconds, std::ostream& err) {
  // A row is the name padded to 12 columns and the milliseconds to one decimal in 9 columns,
  // followed by the call count unless that count is negative.
  const auto line = [&](const char* name, double seconds, int64_t calls) {
    err << "  " << std::left << std::setw(12) << name << std::right << std::setw(9) << std::fixed
        << std::setprecision(1) << seconds * 1000 << " ms";
    if (calls >= 0) err << "  (" << calls << (calls == 1 ? " time)" : " times)");
    err << "\n";
  };
  err << "timings:\n";
  double phases = 0;
  for (int i = 0; i < phPhaseCount; ++i) {
    const TPhase p = static_cast<TPhase>(i);
    phases += TPhaseTimer::Seconds(p);
    line(kPhaseNames[p], TPhaseTimer::Seconds(p), TPhaseTimer::Calls(p));
  }
  // The remainder is clamped at zero, so the row never shows a negative time when the phases add
  // up to more than the elapsed time.
  line("other", std::max(0.0, totalSeconds - phases), -1);
  line("total", totalSeconds, -1);
  err << std::defaultfloat;
}

} // namespace

// OUT.png as OUT-N.png for page N.
std::string PageFile(const std::string& output, int page) {
  const std::filesystem::path path(output);
  // "out/card.png" and page 3 give "out/card-3.png" in the same folder; a name with no extension
  // gets none, so "card" becomes "card-3".
  std::filesystem::path named = path;
  named.replace_filename(path.stem().string() + "-" + std::to_string(page) +
                         path.extension().string());
  return named.string();
}

int Render(const TRenderArgs& r, std::ostream& out, std::ostream& err) {
  const auto start = std::chrono::steady_clock::now();
  if (r.Timings) {
    // The timer is reset before it is enabled, so the totals count only this render.
    TPhaseTimer::Reset();
    TPhaseTimer::SetEnabled(true);
  }
  TdtpDocument doc;
  WarnOfErrors(doc, err);
  LoadCard(doc, r.Card);
  // Page is 1-based, and only its upper bound is checked here, because the page count is known
  // only once the card is loaded.
  if (!r.AllPages && r.Page > doc.PageCount())
    throw TUsageError{"the card has " + std::to_string(doc.PageCount()) + " pages, not " +
                      std::to_string(r.Page)};
  const float dpm = static_cast<float>(r.Dpi / kMmPerInch);
  const int first = r.AllPages ? 0 : r.Page - 1;
  const int count = r.AllPages ? doc.PageCount() : 1;
  // The pages are a batch: each worker draws with its own copy of the card, and the
  // pictures are written in page order as they are done.
  TTaskPool& pool = TTaskPool::Shared();
  // A single page needs one copy; a batch gets one copy per pool slot, so each worker reads only
  // the copy of its own slot.
  TDocumentCopies copies(doc, count > 1 ? pool.Slots() : 1);
  pool.Ordered<TBitmap32>(
      count, pool.Slots(),
      [&](int i, int slot) {
        TBitmap32 picture;
        RenderPageAsPrinted(*copies.Document(slot).Pages(first + i), dpm, picture);
        return picture;
      },
      [&](int i, TBitmap32&& picture) {
        // The page number is 1-based: with AllPages set, i = 0 is page 1.
        const int number = first + i + 1;
        const std::string file = r.AllPages ? PageFile(r.Output, number) : r.Output;
        WritePng(file, picture);
        // The title comes from the loaded card, not from a worker's copy, on the side that writes
        // the pictures in order.
        out << file << ": page " << number << " \"" << doc.Pages(first + i)->Title() << "\", "
            << picture.Width() << " x " << picture.Height() << " px at " << Number(r.Dpi)
            << " dpi\n";
      });
  if (r.Timings) {
    TPhaseTimer::SetEnabled(false);
    PrintTimings(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                 err);
  }
  return kExitOk;
}

} // namespace dtp::cli
