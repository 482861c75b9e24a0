// The book of greetings: the bundled book covers every occasion with lines for fronts,
// verses and closings; the reader refuses a broken book with the line at fault; the search
// finds words regardless of case and umlauts.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/card/greetings.h"
#include "app/card/occasions.h"
#include "platform/core/errors.h"

namespace dtp::card {
namespace {

// Resolved against the source directory the build defines, so the tests read the book from the
// source tree.
const std::string kBook = std::string(KARTOLINO_SOURCE_DIR) + "/assets/sprueche.txt";

// A function-local static: the book is read once, on the first call, and every test shares it; if
// reading throws, that test fails and the next call reads again.
const std::vector<TGreeting>& Bundled() {
  static const std::vector<TGreeting> book = LoadGreetings(kBook);
  return book;
}

TEST(BundledGreetings, AreManyAndNoneTwice) {
  EXPECT_GE(Bundled().size(), 150u);
  std::set<std::string> seen;
  // set::insert reports false for a text already seen, and that text goes into the failure
  // message.
  for (const TGreeting& g : Bundled()) EXPECT_TRUE(seen.insert(g.Text).second) << g.Text;
}

class OccasionGreetings : public testing::TestWithParam<int> {};

// Each kind at least twice, fronts on one line, verses on several.
TEST_P(OccasionGreetings, HaveFrontsVersesAndClosings) {
  // Indexed by Kind, which the parse cases show as 0 for Vorne, 1 for Innen and 2 for Gruß.
  int count[3] = {};
  // An empty query lists every greeting of the occasion; the pointers stay valid because the
  // static book outlives the loop.
  for (const TGreeting* g : FindGreetings(Bundled(), GetParam(), "")) {
    ++count[g->Kind];
    const bool multiLine = g->Text.find('\n') != std::string::npos;
    if (g->Kind == gkVerse)
      EXPECT_TRUE(multiLine) << g->Text;
    else
      EXPECT_FALSE(multiLine) << g->Text;
  }
  EXPECT_GE(count[gkFront], 2);
  EXPECT_GE(count[gkVerse], 2);
  EXPECT_GE(count[gkSignature], 2);
}

// Range excludes its end, so there is one instance per occasion, from 0 to kOccasionCount - 1.
INSTANTIATE_TEST_SUITE_P(Every, OccasionGreetings, testing::Range(0, kOccasionCount),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Occasion" + std::to_string(info.param);
                         });

struct TParseCase {
  const char* Name;
  const char* Text;
  const char* Result; // "occasion/kind/text|…", or the error text
};

const TParseCase kParseCases[] = {
    {"Kinds", "[Danke]\nVorne: Danke!\nInnen: Eins\nzwei\n\nGruß: Dein Tom\n",
     "7/0/Danke!|7/1/Eins\nzwei|7/2/Dein Tom"},
    {"NextMarkerEndsAVerse", "[Ostern]\nInnen: a\nb\nGruß: c", "5/1/a\nb|5/2/c"},
    {"WindowsLinesAndMarkOfUtf8", "\xEF\xBB\xBF# Notiz\r\n[Hochzeit]\r\nVorne:  Ja! \r\n",
     "1/0/Ja!"},
    {"SectionsSwitch", "[Neujahr]\nVorne: a\n[Jubiläum]\nVorne: b", "4/0/a|12/0/b"},
    {"EntryOutsideASection", "Vorne: Hallo", "Greetings, line 1: entry outside a section"},
    {"UnknownOccasion", "[Geburtstag]\n\n[Fasching]",
     "Greetings, line 3: unknown occasion [Fasching]"},
    {"UnclosedSection", "[Ostern", "Greetings, line 1: unclosed section"},
    {"LineWithoutMarker", "[Ostern]\nVorne: a\n\nnoch etwas",
     "Greetings, line 4: line without Vorne:, Innen: or Gruß:"},
    {"EmptyEntry", "[Ostern]\nGruß:   ", "Greetings, line 2: empty entry"},
    {"NotUtf8", "[Ostern]\nVorne: gr\xFC\xDF", "Greetings, line 2: not UTF-8"},
};

// Joins each greeting as occasion/kind/text, with | between greetings and none before the first.
std::string Describe(const std::vector<TGreeting>& book) {
  std::string s;
  for (const TGreeting& g : book)
    s += (s.empty() ? "" : "|") + std::to_string(g.Occasion) + "/" + std::to_string(g.Kind) + "/" +
         g.Text;
  return s;
}

class GreetingParse : public testing::TestWithParam<TParseCase> {};

TEST_P(GreetingParse, ReadsOrNamesTheLine) {
  const TParseCase& c = GetParam();
  std::string result;
  // A parsed book and an error message land in the same string, so one Result column checks both;
  // any exception other than EDtpError escapes and fails the case.
  try {
    result = Describe(ParseGreetings(c.Text));
  } catch (const EDtpError& e) {
    result = e.what();
  }
  EXPECT_EQ(result, c.Result);
}

INSTANTIATE_TEST_SUITE_P(Cases, GreetingParse, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<TParseCase>& info) {
                           return std::string(info.param.Name);
                         });

TEST(GreetingFile, MissingFileIsAnError) {
  EXPECT_THROW(LoadGreetings(kBook + ".fehlt"), EDtpError);
}

struct TSearchCase {
  const char* Name;
  int Occasion;
  const char* Query;
  const char* Found; // the texts found, '|' between them
};

// Occasion 0 holds three entries and occasion 7 holds one, so the cases can tell one occasion from
// all of them.
const char* const kSearchBook = "[Geburtstag]\nVorne: Viel Lebensfreude!\n"
                                "Innen: Äpfel und Birnen\nfür dich\n"
                                "Gruß: Deine Oma\n[Danke]\nVorne: Freude über Freude\n";

// -1 searches every occasion. Every word must occur somewhere in one greeting, so "birnen oma"
// finds nothing because its words sit in different greetings. A query of spaces alone acts as
// empty.
const TSearchCase kSearchCases[] = {
    {"InsideWords", -1, "freude", "Viel Lebensfreude!|Freude über Freude"},
    {"OneOccasion", 7, "FREUDE", "Freude über Freude"},
    {"UmlautsWithoutCase", -1, "äPFEL", "Äpfel und Birnen\nfür dich"},
    {"EveryWordAcrossLines", -1, "birnen  DICH", "Äpfel und Birnen\nfür dich"},
    {"OneWordMissing", -1, "birnen oma", ""},
    {"EmptyQueryListsTheOccasion", 0, " ",
     "Viel Lebensfreude!|Äpfel und Birnen\nfür dich|Deine Oma"},
};

class GreetingSearch : public testing::TestWithParam<TSearchCase> {};

TEST_P(GreetingSearch, FindsEveryWord) {
  const TSearchCase& c = GetParam();
  const std::vector<TGreeting> book = ParseGreetings(kSearchBook);
  std::string found;
  // The texts come out in the book's order.
  for (const TGreeting* g : FindGreetings(book, c.Occasion, c.Query))
    found += (found.empty() ? "" : "|") + g->Text;
  EXPECT_EQ(found, c.Found);
}

INSTANTIATE_TEST_SUITE_P(Cases, GreetingSearch, testing::ValuesIn(kSearchCases),
                         [](const testing::TestParamInfo<TSearchCase>& info) {
                           return std::string(info.param.Name);
                         });

} // namespace
} // namespace dtp::card
