// `kartolino-cli pdf`: both sheets in one PDF as `sheets` renders them, the marks outside the
// sheet only, the bleed past the trim; and the folds and cuts the marks point at. The PDFs
// are read back with poppler's pdftoppm and pdfinfo.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/card/card_formats.h"
#include "app/card/card_settings.h"
#include "app/card/print_sheets.h"
#include "app/card/sheet_pdf.h"
#include "engine/codecs/raster_formats.h"
#include "engine/engine_classes.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/raster/bitmap32.h"
#include "tests/tools/cli/cli_run.h"

namespace dtp::test {
namespace {

using card::TSheetLine;

constexpr double kPointsPerMm = 72 / 25.4;

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

std::string ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TBitmap32 LoadPng(const std::string& file) {
  TBitmap32 b;
  if (std::filesystem::exists(file)) TdtpPngFormat().LoadFromFile(file, b, 0, 0, 0);
  return b;
}

// Page `page` (from 1) of a PDF as poppler draws it, w × h pixels at a pixel per mm. Poppler
// smooths a picture it enlarges by less than four times, so the page is drawn at four pixels
// per mm (each picture pixel becomes a 4 × 4 block) and every block is averaged back.
TBitmap32 Rasterize(const std::string& pdf, int page, int w, int h, const std::string& prefix) {
  std::ostringstream c;
  c << "pdftoppm -r 101.6 -f " << page << " -l " << page << " -png -singlefile '" << pdf << "' '"
    << prefix << "' 2>&1";
  Shell(c.str());
  const TBitmap32 large = LoadPng(prefix + ".png");
  TBitmap32 out;
  if (large.Width() < 4 * w || large.Height() < 4 * h) return out;
  out.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      TColor32 pixel = 0xFF000000u;
      for (int shift : {0, 8, 16}) {
        int sum = 0;
        for (int v = 0; v < 4; ++v)
          for (int u = 0; u < 4; ++u) sum += (large.Pixel(4 * x + u, 4 * y + v) >> shift) & 0xFF;
        pixel |= static_cast<TColor32>((sum + 8) / 16) << shift;
      }
      out.SetPixel(x, y, pixel);
    }
  return out;
}

// The mean and the largest difference of the colour channels of `b` against `a` placed at
// (dx, dy) within b.
std::pair<double, int> Compare(const TBitmap32& a, const TBitmap32& b, int dx = 0, int dy = 0) {
  double sum = 0;
  int most = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      for (int shift : {0, 8, 16}) {
        const int d = std::abs(int((a.Pixel(x, y) >> shift) & 0xFF) -
                               int((b.Pixel(x + dx, y + dy) >> shift) & 0xFF));
        sum += d, most = std::max(most, d);
      }
  return {sum / (3.0 * a.Width() * a.Height()), most};
}

// The streams of a PDF that are not pictures: the pages' contents.
std::string ContentStreams(const std::string& pdf) {
  std::string contents;
  for (size_t at = pdf.find("stream\n"); at != std::string::npos; at = pdf.find("stream\n", at)) {
    const size_t end = pdf.find("endstream", at);
    const size_t dict = pdf.rfind("<<", at);
    if (end == std::string::npos) break;
    if (pdf.substr(dict, at - dict).find("/Image") == std::string::npos)
      contents += pdf.substr(at + 7, end - at - 7);
    at = end + 9;
  }
  return contents;
}

// Every point the page contents move or draw a line to ("x y m", "x y l"), in points.
std::vector<std::pair<double, double>> LinePoints(const std::string& pdf) {
  const std::string contents = ContentStreams(pdf);
  std::vector<std::pair<double, double>> points;
  static const std::regex op(R"((-?[\d.]+) (-?[\d.]+) [ml]\b)");
  for (auto it = std::sregex_iterator(contents.begin(), contents.end(), op);
       it != std::sregex_iterator(); ++it)
    points.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
  return points;
}

class CardPdf : public ::testing::Test {
protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("card-pdf-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string Path(const std::string& name) const { return (folder / name).string(); }

  TEngineScope engine;
  const std::string sample = KARTOLINO_SOURCE_DIR "/assets/samples/beispielkarte.wqx";
  std::filesystem::path folder;
};

// For every format: one page per sheet, the outside sheet first, each of the sheet's size and
// with the pixels `sheets` writes at the same resolution.
TEST_F(CardPdf, PagesAreTheSheetsAsSheetsRendersThem) {
  for (int format = 0; format < 9; ++format) {
    SCOPED_TRACE("format " + std::to_string(format));
    const std::string f = std::to_string(format), pdf = Path("karte" + f + ".pdf");
    const TCliResult r = RunCli({"pdf", sample, "--format", f, "--dpi", "25.4", "-o", pdf});
    ASSERT_EQ(r.Code, 0) << r.Err;
    ASSERT_EQ(
        RunCli({"sheets", sample, "--format", f, "--dpi", "25.4", "-o", Path("bogen" + f)}).Code,
        0);
    const std::string info = Shell("pdfinfo '" + pdf + "'");
    const bool postcard = format == 8;
    EXPECT_NE(info.find(postcard ? "Pages:           1" : "Pages:           2"), std::string::npos)
        << info;
    EXPECT_NE(info.find("Title:           beispielkarte"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         Kartolino"), std::string::npos) << info;
    const std::vector<std::string> sides = postcard ? std::vector<std::string>{"inside"}
                                                    : std::vector<std::string>{"outside", "inside"};
    for (size_t i = 0; i < sides.size(); ++i) {
      const TBitmap32 sheet = LoadPng(Path("bogen" + f + "-" + sides[i] + ".png"));
      const TBitmap32 page =
          Rasterize(pdf, int(i) + 1, sheet.Width(), sheet.Height(), Path("seite"));
      ASSERT_FALSE(sheet.Empty());
      ASSERT_EQ(page.Width(), sheet.Width()) << sides[i];
      ASSERT_EQ(page.Height(), sheet.Height()) << sides[i];
      const auto [mean, most] = Compare(sheet, page);
      EXPECT_LT(mean, 0.5) << sides[i];
      EXPECT_LE(most, 8) << sides[i];
    }
  }
}

// The marks lie in the margin, outside the sheet and its bleed, and change no pixel of the
// sheet; trim marks at the four corners, fold marks at both ends of the fold.
TEST_F(CardPdf, MarksLieOutsideTheSheetOnly) {
  const std::string plain = Path("plain.pdf"), marked = Path("marked.pdf");
  ASSERT_EQ(RunCli({"pdf", sample, "--dpi", "25.4", "-o", plain}).Code, 0);
  const TCliResult r =
      RunCli({"pdf", sample, "--dpi", "25.4", "--marks", "--bleed", "2", "-o", marked});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(r.Out.find("with trim and fold marks, 2 mm bleed"), std::string::npos) << r.Out;

  const std::string bytes = ReadFile(marked);
  const double m = 10 * kPointsPerMm, w = 210 * kPointsPerMm, h = 297 * kPointsPerMm;
  const double bleed = 2 * kPointsPerMm;
  const std::vector<std::pair<double, double>> points = LinePoints(bytes);
  // Per page: 8 trim marks, 2 at the fold's ends, 4 at the ends of the two cuts that take
  // out the millimetre between the two cards (each mark two points).
  EXPECT_EQ(points.size(), 2u * 2 * (8 + 2 + 4));
  for (const auto& [x, y] : points) {
    const bool inX = x > m - bleed && x < m + w + bleed;
    const bool inY = y > m - bleed && y < m + h + bleed;
    EXPECT_FALSE(inX && inY) << x << ", " << y;
  }
  EXPECT_NE(bytes.find("[2.8346] 0 d"), std::string::npos) << "fold marks are dashed";

  // The sheet's own area is the unmarked page; the marks show in the margin.
  for (int page : {1, 2}) {
    const TBitmap32 a = Rasterize(plain, page, 210, 297, Path("a"));
    const TBitmap32 b = Rasterize(marked, page, 230, 317, Path("b"));
    ASSERT_EQ(b.Width(), 230);
    ASSERT_EQ(b.Height(), 317);
    const auto [mean, most] = Compare(a, b, 10, 10);
    EXPECT_LT(mean, 0.5) << page;
    EXPECT_LE(most, 8) << page;
    int dark = 0;
    for (int y : {9, 10}) // the top-left corner's mark along the top edge
      for (int x = 0; x < 10; ++x) dark += (b.Pixel(x, y) & 0xFF) < 200;
    EXPECT_GT(dark, 0) << page;
  }
}

// A 3 mm bleed: the page grows by 3 mm on every side, the trim box is the sheet, and the
// sheet's picture reaches to the page's edge, mirrored at the trim.
TEST_F(CardPdf, BleedReachesPastTheTrim) {
  const std::string pdf = Path("bleed.pdf");
  ASSERT_EQ(RunCli({"pdf", sample, "--dpi", "25.4", "--bleed", "3", "-o", pdf}).Code, 0);
  const std::string boxes = Shell("pdfinfo -box '" + pdf + "'");
  EXPECT_NE(boxes.find("TrimBox:             8.50     8.50   603.78   850.39"), std::string::npos)
      << boxes;
  const TBitmap32 page = Rasterize(pdf, 1, 216, 303, Path("p"));
  ASSERT_EQ(page.Width(), 216);
  ASSERT_EQ(page.Height(), 303);
  ASSERT_EQ(RunCli({"sheets", sample, "--dpi", "25.4", "-o", Path("bogen")}).Code, 0);
  const TBitmap32 sheet = LoadPng(Path("bogen-outside.png"));
  const auto [mean, most] = Compare(sheet, page, 3, 3);
  EXPECT_LT(mean, 0.5);
  EXPECT_LE(most, 8);
  // Every row of the left bleed is the sheet's edge mirrored: 3 mm of background, not white.
  for (int y = 0; y < sheet.Height(); y += 37)
    for (int i = 0; i < 3; ++i) {
      const int a = page.Pixel(2 - i, y + 3) & 0xFF, b = sheet.Pixel(i, y) & 0xFF;
      EXPECT_LE(std::abs(a - b), 8) << "row " << y << ", " << i;
    }
}

// Two cards on an A4 sheet, every card page coloured to its edges: with a bleed, the sheet's
// outer millimetre and the bleed past it carry the cards' colour all round, both sheets;
// no white strip below the lower card that a cut a little off the line would show.
// (Between the cards, where they are cut apart, the sheet's spare millimetre stays white.)
TEST_F(CardPdf, BleedAroundTwoCardsHasNoWhiteStrip) {
  constexpr int kBleed = 3; // mm, a pixel each at 25.4 dpi
  for (card::TCardFormatId format :
       {card::TCardFormatId::A4FoldedToA6Portrait, card::TCardFormatId::A4FoldedToA6Landscape}) {
    SCOPED_TRACE("format " + std::to_string(card::CardFormatNumber(format)));
    TdtpDocument doc;
    card::BuildNewCard(doc, format);
    for (int i = 0; i < doc.PageCount(); ++i) doc.Pages(i)->SetPageColor(0x406080);
    card::TSheetPdfOptions options;
    options.Dpi = 25.4;
    options.BleedMm = kBleed;
    const std::string pdf = Path("zwei-karten.pdf");
    {
      const std::string bytes = card::SheetPdf(doc, format, card::TCardSettings(), options);
      std::ofstream(pdf, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    const int w = 210 + 2 * kBleed, h = 297 + 2 * kBleed;
    for (int page : {1, 2}) {
      SCOPED_TRACE(page == 1 ? "outside" : "inside");
      const TBitmap32 b = Rasterize(pdf, page, w, h, Path("seite"));
      ASSERT_EQ(b.Height(), h);
      // Each row and column of the bleed and of the sheet's outermost millimetre, on every
      // side: coloured. (A turned card page may leave its far corner pixel to the paper.)
      const auto whiteShare = [&b](int x0, int y0, int dx, int dy, int n) {
        int white = 0;
        for (int i = 0; i < n; ++i) white += (b.Pixel(x0 + i * dx, y0 + i * dy) & 0xFF) > 200;
        return double(white) / n;
      };
      for (int d = 0; d <= kBleed; ++d) {
        EXPECT_LT(whiteShare(0, d, 1, 0, w), 0.05) << "row " << d;
        EXPECT_LT(whiteShare(0, h - 1 - d, 1, 0, w), 0.05) << "row " << h - 1 - d;
        EXPECT_LT(whiteShare(d, 0, 0, 1, h), 0.05) << "column " << d;
        EXPECT_LT(whiteShare(w - 1 - d, 0, 0, 1, h), 0.05) << "column " << w - 1 - d;
      }
    }
  }
}

TEST_F(CardPdf, WrongOptionsAreUsageErrors) {
  const std::string pdf = Path("x.pdf");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"pdf", sample, "--bleed", "3.5", "-o", pdf},
        {"pdf", sample, "--bleed", "-1", "-o", pdf},
        {"pdf", sample, "--bleed", "viel", "-o", pdf},
        {"pdf", sample, "--bleed"},
        {"pdf", sample, "--format", "9", "-o", pdf},
        {"pdf", "-o", pdf}})
    EXPECT_EQ(RunCli(args).Code, cli::kExitUsage) << args.size();
  const TCliResult r = RunCli({"pdf", sample});
  EXPECT_NE(r.Err.find("pdf needs -o OUT.pdf"), std::string::npos) << r.Err;
  EXPECT_EQ(RunCli({"pdf", Path("none.wqx"), "-o", pdf}).Code, cli::kExitCardError);
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

// Where each format's sheet is folded or cut: between the outside sheet's panels; the
// millimetre between two cards on one sheet is cut away at both their edges.
TEST(SheetLines, FoldsAndCutsOfEveryFormat) {
  const std::vector<std::vector<TSheetLine>> expected = {
      {{105, 0, 105, 297, false}, {0, 148, 210, 148, true}, {0, 149, 210, 149, true}},
      {{105, 0, 105, 297, false}, {0, 148, 210, 148, true}, {0, 149, 210, 149, true}},
      {{0, 148.5f, 210, 148.5f, false}},
      {{0, 148, 210, 148, false}},
      {{0, 99, 210, 99, false}, {0, 198, 210, 198, false}},
      {{0, 99, 210, 99, false}, {0, 198, 210, 198, false}},
      {{0, 105, 148, 105, false}},
      {{0, 105, 148, 105, false}},
      {},
  };
  ASSERT_EQ(expected.size(), card::kCardFormats.size());
  for (card::TCardFormatId format : card::kCardFormats) {
    SCOPED_TRACE("format " + std::to_string(card::CardFormatNumber(format)));
    std::vector<TSheetLine> lines = card::SheetLines(format);
    const std::vector<TSheetLine>& want =
        expected[static_cast<size_t>(card::CardFormatNumber(format))];
    ASSERT_EQ(lines.size(), want.size());
    for (const TSheetLine& w : want) {
      bool found = false;
      for (const TSheetLine& l : lines)
        found = found ||
                (l.Cut == w.Cut && std::abs(l.X0 - w.X0) < 0.01f && std::abs(l.Y0 - w.Y0) < 0.01f &&
                 std::abs(l.X1 - w.X1) < 0.01f && std::abs(l.Y1 - w.Y1) < 0.01f);
      EXPECT_TRUE(found) << w.X0 << "," << w.Y0 << " – " << w.X1 << "," << w.Y1;
    }
  }
}

} // namespace
} // namespace dtp::test
