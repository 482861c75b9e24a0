#include "platform/pdf/pdf_document.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>

#include "tests/support/comma_locale.h"

namespace dtp::pdf {
namespace {

// The page's boxes are written with a decimal point whatever the C library's locale: a
// comma there made every box unreadable ("595,2756") in PDFs exported from the German
// window.
TEST(PdfDocument, BoxesAreWrittenWithAPointInEveryLocale) {
  for (const bool comma : {false, true}) {
    std::optional<test::TCommaLocale> locale;
    if (comma && !locale.emplace().Active()) continue;
    TPdfDocument pdf;
    pdf.BeginPage(210, 297);
    pdf.SetTrimBox({10.5, 10.5, 189, 276});
    pdf.StrokeLine(0, 0, 10.25, 0, 0.2);
    const std::string bytes = pdf.Bytes();
    EXPECT_NE(bytes.find("/MediaBox [0 0 595.2756 841.8898]"), std::string::npos)
        << (comma ? "comma locale" : "C locale");
    EXPECT_NE(bytes.find("/TrimBox [29.7638 "), std::string::npos)
        << (comma ? "comma locale" : "C locale");
  }
}

// A picture's stream is zlib data that inflates to its RGB rows, alpha left out, also when
// it spans several of the compressor's chunks.
TEST(PdfDocument, PicturesInflateToTheirRgbRows) {
  const struct { int Width, Height; } sizes[] = {{1, 1}, {7, 3}, {701, 300}, {2480, 40}};
  uint32_t state = 7;
  for (const auto& size : sizes) {
    TBitmap32 picture(size.Width, size.Height);
    std::string rgb;
    for (int y = 0; y < size.Height; ++y)
      for (int x = 0; x < size.Width; ++x) {
        state = state * 1664525u + 1013904223u;
        const TColor32 c = x % 50 < 25 ? 0x80FFFFFFu : state; // flat areas and noise
        picture.SetPixel(x, y, c);
        rgb += {char(c >> 16), char(c >> 8), char(c)};
      }
    const TPdfPicture compressed = TPdfDocument::Compress(picture);
    EXPECT_EQ(compressed.Width, size.Width);
    EXPECT_EQ(compressed.Height, size.Height);
    std::string rows(rgb.size() + 1, '\0');
    uLongf length = uLongf(rows.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &length,
                         reinterpret_cast<const Bytef*>(compressed.Deflated.data()),
                         uLong(compressed.Deflated.size())),
              Z_OK)
        << size.Width << "x" << size.Height;
    rows.resize(length);
    EXPECT_TRUE(rows == rgb) << size.Width << "x" << size.Height;
  }
}

TEST(PdfDocument, CompressingStopsWhenCancelled) {
  TCancel cancel;
  cancel.Cancel();
  EXPECT_THROW((void)TPdfDocument::Compress(TBitmap32(300, 300), &cancel), ECancelled);
}

} // namespace
} // namespace dtp::pdf
