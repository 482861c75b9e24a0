/*
 * Builds a PDF file in memory. BeginPage appends a page, and every later box, picture or line call
 * goes to the last page through Current, which throws while there is none. Drawing calls append
 * content-stream operators to that page, and each picture keeps its deflated RGB rows in the page
 * under the name /P plus its index. Bytes then numbers all objects (catalog 1, page tree 2,
 * information 3, then for each page the page, its content and its pictures), writes them, and ends
 * with a table of their byte offsets and a trailer.
 */
#include "platform/pdf/pdf_document.h"

#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "platform/core/deflate.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace dtp::pdf {

namespace {

// A number as PDF writes it: fixed point with "." whatever the process's locale, no
// exponent, trailing zeros dropped.
std::string Num(double v) {
  // Large enough for the fixed form of any finite double: at most 309 integer digits plus a sign,
  // the point and four decimals.
  char buf[400];
  const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
  if (written.ec != std::errc()) throw EDtpError("Number out of range for a PDF");
  std::string s(buf, written.ptr);
  while (!s.empty() && s.back() == '0') s.pop_back();
  // 10.5 prints as "10.5000" and trims to "10.5"; 3 prints as "3.0000", then "3.", then "3".
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.00001 prints as "-0.0000" and trims to "-0", which is written as
  // "0".
  return s == "-0" ? "0" : s;
}

// A text string as UTF-16BE with its byte order mark, in hex: any title survives.
std::string TextString(const std::string& utf8) {
  // Each UTF-16 code unit becomes four hex digits, high nibble first, so "A" gives "<FEFF0041>"
  // and an empty string gives "<FEFF>".
  static const char* hex = "0123456789ABCDEF";
  std::string s = "<FEFF";
  for (char16_t c : Utf8ToUtf16(utf8))
    for (int shift : {12, 8, 4, 0}) s += hex[(c >> shift) & 15];
  return s + ">";
}

// The picture's colours as RGB rows, deflated on every core; the rows are made as the
// chunks need them (the whole sheet in RGB would be a second copy of it). Flat areas of a
// card compress well at the fastest level.
std::string Deflate(const TBitmap32& picture, const TCancel* cancel) {
  TDeflateRows rows;
  rows.RowBytes = static_cast<size_t>(picture.Width()) * 3;
  rows.Rows = static_cast<size_t>(picture.Height());
  // Writes rows first … first + count - 1 back to back into out; bits 16–23, 8–15 and 0–7 of each
  // pixel become its three bytes in that order, matching the /DeviceRGB image dictionary, and the
  // top byte is dropped.
  rows.Fill = [&picture](size_t first, size_t count, uint8_t* out) {
    for (size_t y = first; y < first + count; ++y) {
      const TColor32* p = picture.ScanLine(static_cast<int>(y));
      for (int x = 0; x < picture.Width(); ++x, out += 3) {
        out[0] = static_cast<uint8_t>(p[x] >> 16);
        out[1] = static_cast<uint8_t>(p[x] >> 8);
        out[2] = static_cast<uint8_t>(p[x]);
      }
    }
  };
  TDeflateOptions options;
  options.Level = 1; // zlib's fastest
  options.Cancel = cancel;
  return DeflateRows(rows, options);
}

// Joins pieces (one string built by appending: GCC 12 warns wrongly on chains of `+`).
std::string Cat(std::initializer_list<std::string_view> pieces) {
  std::string s;
  for (std::string_view p : pieces) s.append(p);
  return s;
}

// Turns a rectangle measured from the top-left in mm into PDF's [left bottom right top] in points
// from the bottom-left: on an 841.8898 pt page, Top 3 and Height 291 give top 841.8898 - 8.5039 =
// 833.3858 and bottom 8.5039.
std::string Box(const TMmRect& r, double pageHeight) {
  const double left = r.Left * kPointsPerMm, right = (r.Left + r.Width) * kPointsPerMm;
  const double top = pageHeight - r.Top * kPointsPerMm;
  const double bottom = pageHeight - (r.Top + r.Height) * kPointsPerMm;
  return Cat({"[", Num(left), " ", Num(bottom), " ", Num(right), " ", Num(top), "]"});
}

} // namespace

void TPdfDocument::BeginPage(double widthMm, double heightMm) {
  // Written as negated comparisons so that NaN sizes are rejected too.
  if (!(widthMm > 0) || !(heightMm > 0)) throw EDtpError("A PDF page needs a size");
  TPage page;
  page.Width = widthMm * kPointsPerMm;
  page.Height = heightMm * kPointsPerMm;
  // Kept in mm; Bytes converts them with Box against the page height in points.
  page.Trim = page.Bleed = {0, 0, widthMm, heightMm};
  m_Pages.push_back(std::move(page));
}

TPdfDocument::TPage& TPdfDocument::Current() {
  if (m_Pages.empty()) throw EDtpError("The PDF has no page to draw on");
  return m_Pages.back();
}

void TPdfDocument::SetTrimBox(const TMmRect& box) {
  Current().Trim = box;
}

void TPdfDocument::SetBleedBox(const TMmRect& box) {
  Current().Bleed = box;
}

TPdfPicture TPdfDocument::Compress(const TBitmap32& picture, const TCancel* cancel) {
  // An empty picture gets zero width and height, which DrawPicture then skips.
  if (picture.Empty()) return {};
  return {picture.Width(), picture.Height(), Deflate(picture, cancel)};
}

void TPdfDocument::DrawPicture(const TBitmap32& picture, const TMmRect& box) {
  DrawPicture(Compress(picture), box);
}

void TPdfDocument::DrawPicture(TPdfPicture picture, const TMmRect& box) {
  TPage& page = Current();
  // Current runs first, so drawing with no page throws even for an empty picture.
  if (picture.Width <= 0 || picture.Height <= 0) return;
  // The index in the name equals the picture's position in Pictures, which Bytes maps to object
  // self + 2 + index.
  const std::string name = "/P" + std::to_string(page.Pictures.size());
  page.Pictures.push_back(std::move(picture));
  const double w = box.Width * kPointsPerMm, h = box.Height * kPointsPerMm;
  // y is the box's bottom edge in PDF's upward coordinates; cm maps the image's unit square onto w
  // × h at (x, y) inside q … Q.
  const double x = box.Left * kPointsPerMm, y = page.Height - box.Top * kPointsPerMm - h;
  page.Content +=
      Cat({"q ", Num(w), " 0 0 ", Num(h), " ", Num(x), " ", Num(y), " cm ", name, " Do Q\n"});
}

void TPdfDocument::StrokeLine(double x0, double y0, double x1, double y1, double widthMm,
                              double dashMm) {
  TPage& page = Current();
  const auto px = [](double v) { return Num(v * kPointsPerMm); };
  const auto py = [&page](double v) { return Num(page.Height - v * kPointsPerMm); };
  // The line is not wrapped in q … Q, so colour, width, cap and dash persist into later operators;
  // each line therefore sets all four, and "[] 0 d" clears a dash left by an earlier line.
  const std::string dash = dashMm > 0 ? Cat({"[", px(dashMm), "] 0 d "}) : "[] 0 d ";
  page.Content += Cat({"0 G ", px(widthMm), " w 0 J ", dash, px(x0), " ", py(y0), " m ", px(x1),
                       " ", py(y1), " l S\n"});
}

std::string TPdfDocument::Bytes() const {
  // The second line is a comment of bytes above 127, the usual marker that the file holds binary
  // data.
  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets; // of objects 1, 2, …
  // Records where object `number` starts (offsets[number - 1]) and opens it; objects are written
  // here in increasing number, so offsets ends up with one entry per object.
  const auto begin = [&](size_t number) {
    if (offsets.size() < number) offsets.resize(number);
    offsets[number - 1] = out.size();
    out += std::to_string(number) + " 0 obj\n";
  };
  // /Length counts only the data; the newline before endstream is not part of it.
  const auto stream = [&](const std::string& dict, const std::string& data) {
    out += "<<" + dict + " /Length " + std::to_string(data.size()) + ">>\nstream\n";
    out += data;
    out += "\nendstream\nendobj\n";
  };
  // 1 catalog, 2 page tree, 3 information; then per page: the page, its content and its
  // pictures.
  std::vector<size_t> pageObjects;
  // With two pages, the first holding one picture, the first page is object 4, its content 5, its
  // picture 6, and the second page 7 with content 8.
  size_t next = 4;
  for (const TPage& page : m_Pages) {
    pageObjects.push_back(next);
    next += 2 + page.Pictures.size();
  }
  begin(1);
  out += "<</Type /Catalog /Pages 2 0 R>>\nendobj\n";
  begin(2);
  out += "<</Type /Pages /Count " + std::to_string(m_Pages.size()) + " /Kids [";
  for (size_t n : pageObjects) out += std::to_string(n) + " 0 R ";
  out += "]>>\nendobj\n";
  begin(3);
  // The creator's name is written as both /Creator and /Producer.
  out += "<</Title " + TextString(m_Title) + " /Creator " + TextString(m_Creator) + " /Producer " +
         TextString(m_Creator) + ">>\nendobj\n";
  for (size_t i = 0; i < m_Pages.size(); ++i) {
    const TPage& page = m_Pages[i];
    const size_t self = pageObjects[i];
    begin(self);
    out += "<</Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(page.Width) + " " +
           Num(page.Height) + "] /TrimBox " + Box(page.Trim, page.Height) + " /BleedBox " +
           Box(page.Bleed, page.Height) + " /Resources <</XObject <<";
    for (size_t p = 0; p < page.Pictures.size(); ++p)
      out += "/P" + std::to_string(p) + " " + std::to_string(self + 2 + p) + " 0 R ";
    out += ">> >> /Contents " + std::to_string(self + 1) + " 0 R>>\nendobj\n";
    begin(self + 1);
    stream("", page.Content);
    for (size_t p = 0; p < page.Pictures.size(); ++p) {
      const TPdfPicture& picture = page.Pictures[p];
      begin(self + 2 + p);
      stream("/Type /XObject /Subtype /Image /Width " + std::to_string(picture.Width) +
                 " /Height " + std::to_string(picture.Height) +
                 " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
             picture.Deflated);
    }
  }
  // startxref in the trailer points at this byte offset.
  const size_t xref = out.size();
  // Entry 0 is the free list's head; /Size counts it plus every object.
  out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    // Each entry is exactly 20 bytes: a ten-digit offset, space, generation 00000, space, "n",
    // space, newline.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<</Size " + std::to_string(offsets.size() + 1) +
         " /Root 1 0 R /Info 3 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

} // namespace dtp::pdf
