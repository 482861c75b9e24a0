/*
 * Reads and writes the gallery's template index, an INI-like text of sections, and finds and
 * renders the templates listed in it. ParseTemplateIndex walks the text line by line, opening a
 * TCardTemplate at each section header and filling it from the Titel, Anlass and Format keys. It
 * checks each section when the next one starts or the text ends. LoadTemplateIndex reads the file
 * from a folder and hands its bytes to the parser, while TemplateIndexText writes the same form
 * back. FilterTemplates and TemplateCardFile pick entries and their files, and RenderCardFront
 * draws a card's first page for the gallery.
 */
#include "app/card/card_templates.h"

#include <algorithm>
#include <charconv>

#include "app/card/card_formats.h"
#include "app/card/occasions.h"
#include "app/card/page_raster.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/core/errors.h"
#include "platform/core/regular_file.h"
#include "platform/core/text.h"

namespace dtp::card {

namespace {

// One mebibyte, the byte limit handed to ReadRegularFile for the index.
constexpr int64_t kMaxIndexBytes = 1 << 20;

[[noreturn]] void Fail(int line, const std::string& what) {
  throw EDtpError("Template index, line " + std::to_string(line) + ": " + what);
}

// Only names that stay inside the templates folder.
bool IsPlainName(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_'))
      return false;
  return true;
}

// Checks the section that ends before `line`.
void Finish(const std::vector<TCardTemplate>& list, int line) {
  // Only the last section needs checking, because closeSection runs at every header and once at
  // the end.
  if (!list.empty() && list.back().Title.empty())
    Fail(line, "template " + list.back().Id + " has no title");
}

} // namespace

std::vector<TCardTemplate> ParseTemplateIndex(std::string_view text) {
  // A leading byte order mark is dropped so that the first header still starts with '['.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<TCardTemplate> list;
  // Whether the current section has set its occasion and its format.
  bool occasion = false, format = false;
  int lineNo = 0;
  // closeSection also runs at the first header, when the list is empty and there is nothing to
  // check.
  const auto closeSection = [&](int at) {
    Finish(list, at);
    if (!list.empty() && !(occasion && format))
      Fail(at, "template " + list.back().Id + " needs Anlass and Format");
  };
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // A last line without '\n' leaves end at npos, so substr takes the rest and the whole text is
    // consumed below.
    const std::string_view line = TrimBlanks(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Every line is counted, comments and blanks included, so error messages give the line's
    // position in the file.
    ++lineNo;
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      closeSection(lineNo);
      // A header without a closing ']' becomes an empty name, which IsPlainName refuses; "[a b]"
      // fails on its space.
      const std::string_view id = line.back() == ']' ? line.substr(1, line.size() - 2) : "";
      if (!IsPlainName(id)) Fail(lineNo, "bad template name " + std::string(line));
      for (const TCardTemplate& t : list)
        if (t.Id == id) Fail(lineNo, "template " + std::string(id) + " listed twice");
      // The new section starts with no title and the default format, and Anlass and Format must
      // both still be set before it closes.
      list.push_back({std::string(id), "", 0, TCardFormatId::A4FoldedToA6Portrait});
      occasion = format = false;
      continue;
    }
    const size_t eq = line.find('=');
    // Keys before the first header and lines without '=' are both errors.
    if (list.empty() || eq == std::string_view::npos) Fail(lineNo, "not a key of a template");
    const std::string_view key = TrimBlanks(line.substr(0, eq)),
                           value = TrimBlanks(line.substr(eq + 1));
    TCardTemplate& t = list.back();
    if (key == "Titel") {
      // A repeated key overwrites the earlier value; an empty Titel is caught when the section
      // closes.
      t.Title = value;
    } else if (key == "Anlass") {
      t.Occasion = OccasionIndex(value);
      if (t.Occasion < 0) Fail(lineNo, "unknown occasion " + std::string(value));
      occasion = true;
    } else if (key == "Format") {
      int number = 0;
      const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
      const std::optional<TCardFormatId> named = CardFormatFromNumber(number);
      // The number must fill the whole value and be known to CardFormatFromNumber; "0x" or an
      // empty value fail on the parse check.
      if (ec != std::errc() || ptr != value.data() + value.size() || !named)
        Fail(lineNo, "unknown card format " + std::string(value));
      t.Format = *named;
      format = true;
    } else {
      Fail(lineNo, "unknown key " + std::string(key));
    }
  }
  // Errors in the last section are reported one line past the end of the text.
  closeSection(lineNo + 1);
  return list;
}

std::vector<TCardTemplate> LoadTemplateIndex(const std::string& folder) {
  std::vector<uint8_t> bytes;
  const std::string name = folder + kTemplateIndexName;
  if (ReadRegularFile(name, kMaxIndexBytes, bytes) != rfsOk)
    throw EDtpError("Cannot read the template index " + name);
  return ParseTemplateIndex({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string TemplateIndexText(const std::vector<TCardTemplate>& templates) {
  std::string text = "# The gallery's templates, written by kartolino-make-templates.\n";
  for (const TCardTemplate& t : templates)
    text += "\n[" + t.Id + "]\nTitel=" + t.Title + "\nAnlass=" + OccasionName(t.Occasion) +
            "\nFormat=" + std::to_string(CardFormatNumber(t.Format)) + "\n";
  return text;
}

std::string TemplateCardFile(const std::string& folder, const TCardTemplate& t) {
  // The id is a plain name, so the path stays directly inside folder.
  return folder + t.Id + ".wqx";
}

std::vector<const TCardTemplate*> FilterTemplates(const std::vector<TCardTemplate>& templates,
                                                  int occasion,
                                                  std::optional<TCardFormatId> format) {
  std::vector<const TCardTemplate*> found;
  // The pointers refer into templates and stay valid only while that vector is unchanged.
  for (const TCardTemplate& t : templates)
    if ((occasion < 0 || t.Occasion == occasion) && (!format || t.Format == *format))
      found.push_back(&t);
  return found;
}

void RenderCardFront(const std::string& cardFile, int side, TBitmap32& out) {
  if (side < 1) throw EDtpError("Invalid picture size " + std::to_string(side));
  TdtpDocument doc;
  doc.LoadFromFile(cardFile);
  if (doc.PageCount() < 1) throw EDtpError("The card " + cardFile + " has no page", ekDamagedCard);
  TdtpPage& front = *doc.Pages(0);
  // The page is loaded first because the scale below comes from its size.
  front.EnsureLoaded();
  // The longer page side maps to `side` pixels: side 300 and a page of 150 by 100 give 2 pixels
  // per page unit.
  const float dpm = static_cast<float>(side) / std::max(front.DocWidth(), front.DocHeight());
  RenderPageAsPrinted(front, dpm, out);
}

} // namespace dtp::card
