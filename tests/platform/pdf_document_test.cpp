#include "platform/pdf/pdf_document.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace dtp::pdf
