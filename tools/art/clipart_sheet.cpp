/*
 * Finds every .emf and .wmf file below a folder and plays each one into its own cell of a
 * ten-column grid on one white bitmap, with its file name and folder written beneath. It then
 * makes every pixel opaque and saves the bitmap as a PNG.
 */
#include "tools/art/clipart_sheet.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/codecs/raster_formats.h"
#include "platform/canvas/canvas.h"
#include "platform/core/text.h"
#include "platform/fonts/font_face.h"
#include "platform/metafile/metafile.h"

namespace clipart {

namespace {

namespace fs = std::filesystem;

// Each cell is 150 px wide and 150 + 24 px tall; the 120 px picture sits 15 px in from either
// side.
constexpr int kCell = 150, kPicture = 120, kColumns = 10, kLabel = 24;

void Label(dtp::TBitmap32& sheet, int cx, int top, const std::string& text) {
  dtp::TTextFont font;
  font.Name = "DejaVu Sans";
  font.Height = -11;
  font.Color = 0x00303030;
  const std::u16string t = dtp::Utf8ToUtf16(text);
  const dtp::TPoint extent = dtp::TextExtent(font, t);
  // Centres the text on cx; the drawing box reaches 2 px beyond the measured extent.
  const int x = cx - extent.X / 2;
  dtp::DrawText(sheet, {x, top, x + extent.X + 2, top + extent.Y + 2}, t, font);
}

} // namespace

int WriteContactSheet(const fs::path& dir, const fs::path& png) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".emf" || ext == ".wmf")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  // Rounds up: 23 files give (23 + 9) / 10 = 3 rows.
  const int rows = (int(files.size()) + kColumns - 1) / kColumns;
  // With no files the sheet is still one row high, and the function returns 0.
  dtp::TBitmap32 sheet(kColumns * kCell, std::max(1, rows) * (kCell + kLabel));
  sheet.Clear(0xFFFFFFFFu);
  dtp::TCanvas canvas(sheet);
  for (size_t i = 0; i < files.size(); ++i) {
    std::ifstream in(files[i], std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // Example: i = 13 lands in column 3, row 1, so x = 450 and y = 174.
    const int x = int(i % kColumns) * kCell, y = int(i / kColumns) * (kCell + kLabel);
    const int left = x + (kCell - kPicture) / 2, top = y + 6;
    sheet.FillRect(left - 1, top - 1, left + kPicture + 1, top + kPicture + 1, 0xFFF2F2F2u);
    dtp::TMetafile::Load(bytes)->Play(canvas, {left, top, left + kPicture, top + kPicture});
    const fs::path relative = fs::relative(files[i], dir);
    // Files lying directly in `dir` have no folder, so only their name is written.
    const std::string folder = relative.has_parent_path() ? relative.parent_path().string() : "";
    Label(sheet, x + kCell / 2, top + kPicture + 4, relative.filename().string());
    if (!folder.empty()) Label(sheet, x + kCell / 2, top + kPicture + 18, folder);
  }
  // The canvas draws as a window's device context does, leaving alpha alone: the sheet is
  // opaque.
  for (int y = 0; y < sheet.Height(); ++y)
    for (dtp::TColor32* p = sheet.ScanLine(y); p != sheet.ScanLine(y) + sheet.Width(); ++p)
      *p |= 0xFF000000u;
  dtp::TdtpPngFormat().SaveToFile(png.string(), sheet);
  return int(files.size());
}

} // namespace clipart
