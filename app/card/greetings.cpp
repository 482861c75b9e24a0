/*
 * Parses the greetings book, a UTF-8 text of occasion sections holding entries marked Vorne:,
 * Innen: or Gruß:, and searches it. ParseGreetings keeps the current occasion and whether an entry
 * is open as it reads line by line. A marker starts a new TGreeting, and later lines join it until
 * a blank line or a section header. FindGreetings filters the parsed list by occasion and by query
 * words, comparing both sides in a folded lower case.
 */
#include "app/card/greetings.h"

#include <algorithm>
#include <array>

#include "app/card/occasions.h"
#include "platform/core/errors.h"
#include "platform/core/regular_file.h"
#include "platform/core/text.h"

namespace dtp::card {

namespace {

// A book is a few dozen kilobytes; anything near this is not one.
constexpr int64_t kMaxBookBytes = 4 << 20;

struct TMarker {
  std::string_view Text;
  TGreetingKind Kind;
};
constexpr std::array<TMarker, 3> kMarkers{
    {{"Vorne:", gkFront}, {"Innen:", gkVerse}, {"Gruß:", gkSignature}}};

[[noreturn]] void Fail(int line, const std::string& what) {
  throw EDtpError("Greetings, line " + std::to_string(line) + ": " + what);
}

bool IsUtf8(std::string_view s) {
  // A line counts as UTF-8 when converting it to UTF-16 and back gives the same bytes.
  return Utf16ToUtf8(Utf8ToUtf16(s)) == s;
}

// Lower case for the letters a German text uses: ASCII and Latin-1 (Ä Ö Ü and the rest).
std::u16string Folded(std::string_view s) {
  std::u16string u = Utf8ToUtf16(s);
  for (char16_t& c : u)
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
  return u;
}

} // namespace

std::vector<TGreeting> ParseGreetings(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<TGreeting> book;
  int occasion = -1;
  bool open = false; // the last entry takes further lines
  int lineNo = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNo;
    if (!IsUtf8(raw)) Fail(lineNo, "not UTF-8");
    const std::string_view line = TrimBlanks(raw);
    if (line.empty()) {
      open = false;
      continue;
    }
    // A comment line leaves an open entry open, so an entry may continue past it.
    if (line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') Fail(lineNo, "unclosed section");
      occasion = OccasionIndex(line.substr(1, line.size() - 2));
      if (occasion < 0) Fail(lineNo, "unknown occasion " + std::string(line));
      open = false;
      continue;
    }
    const TMarker* marker = nullptr;
    // The markers share no prefix, so at most one of them matches.
    for (const TMarker& m : kMarkers)
      if (line.substr(0, m.Text.size()) == m.Text) marker = &m;
    if (marker) {
      // Markers before the first section header are refused.
      if (occasion < 0) Fail(lineNo, "entry outside a section");
      const std::string_view body = TrimBlanks(line.substr(marker->Text.size()));
      if (body.empty()) Fail(lineNo, "empty entry");
      book.push_back({occasion, marker->Kind, std::string(body)});
      open = true;
    } else if (open) {
      // Continuation lines are trimmed and joined with '\n': "Innen: Alles Gute" followed by "
      // zum Fest" gives "Alles Gute\nzum Fest".
      book.back().Text.append("\n").append(line);
    } else {
      Fail(lineNo, "line without Vorne:, Innen: or Gruß:");
    }
  }
  return book;
}

std::vector<TGreeting> LoadGreetings(const std::string& fileName) {
  std::vector<uint8_t> bytes;
  if (ReadRegularFile(fileName, kMaxBookBytes, bytes) != rfsOk)
    throw EDtpError("Cannot read the greetings " + fileName);
  return ParseGreetings({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::vector<const TGreeting*> FindGreetings(const std::vector<TGreeting>& book, int occasion,
                                            std::string_view query) {
  std::vector<std::u16string> words;
  const std::u16string folded = Folded(query);
  for (size_t i = 0; i < folded.size();) {
    // Query words are split on space, tab and newline, and empty pieces are skipped, so an empty
    // query matches every greeting of the occasion.
    const size_t end = std::min(folded.find_first_of(u" \t\n", i), folded.size());
    if (end > i) words.push_back(folded.substr(i, end - i));
    i = end + 1;
  }
  std::vector<const TGreeting*> found;
  for (const TGreeting& g : book) {
    if (occasion >= 0 && g.Occasion != occasion) continue;
    const std::u16string text = Folded(g.Text);
    bool all = true;
    // Each word must occur somewhere in the folded text, in any order.
    for (const std::u16string& w : words) all = all && text.find(w) != std::u16string::npos;
    if (all) found.push_back(&g);
  }
  return found;
}

} // namespace dtp::card
