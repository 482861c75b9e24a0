// The gallery's templates: the index reader refuses what would mislead the gallery or lead
// it outside its folder, and every bundled template is a complete card of its format that
// checks, renders every page and both print sheets, and carries its fonts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <unordered_set>

#include "app/card/card_format_file.h"
#include "app/card/card_formats.h"
#include "app/card/card_templates.h"
#include "app/card/occasions.h"
#include "app/card/page_raster.h"
#include "app/card/print_sheets.h"
#include "engine/engine_classes.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/kinds/text/text_base.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/storage.h"
#include "platform/core/errors.h"
#include "platform/raster/bitmap32.h"
#include "tests/tools/cli/cli_run.h"

namespace dtp::card {

// The gallery's words for a template in test names and messages.
void PrintTo(const TCardTemplate& t, std::ostream* os) {
  *os << t.Id << " (" << t.Title << ", " << OccasionName(t.Occasion) << ", format " << t.Format
      << ")";
}

namespace {

// Ends in a slash because file paths are formed by appending a name to it, as with
// "danke-blumen.wqx" below.
const std::string kFolder = std::string(KARTOLINO_SOURCE_DIR) + "/assets/vorlagen/";

struct TIndexCase {
  const char* Name;
  const char* Text;
  const char* Result; // "id:title:occasion:format|…", or the error text
};

const TIndexCase kIndexCases[] = {
    {"Two",
     "# note\n[a-1]\nTitel=Eins\nAnlass=Ostern\nFormat=8\n\n[b_2]\r\nFormat = 0\r\n"
     "Anlass = Danke\r\nTitel = Zwei Wörter\r\n",
     "a-1:Eins:5:8|b_2:Zwei Wörter:7:0"},
    {"Empty", "", ""},
    {"NameLeavesTheFolder", "[../karte]\nTitel=x\nAnlass=Ostern\nFormat=0",
     "Template index, line 1: bad template name [../karte]"},
    {"NameWithSlash", "[a/b]", "Template index, line 1: bad template name [a/b]"},
    {"Twice", "[a]\nTitel=x\nAnlass=Ostern\nFormat=0\n[a]",
     "Template index, line 5: template a listed twice"},
    {"NoTitle", "[a]\nAnlass=Ostern\nFormat=0\n[b]",
     "Template index, line 4: template a has no title"},
    {"NoFormatAtTheEnd", "[a]\nTitel=x\nAnlass=Ostern",
     "Template index, line 4: template a needs Anlass and Format"},
    {"UnknownOccasion", "[a]\nAnlass=Fasching",
     "Template index, line 2: unknown occasion Fasching"},
    {"FormatOutside", "[a]\nFormat=9", "Template index, line 2: unknown card format 9"},
    {"FormatNotANumber", "[a]\nFormat=0x", "Template index, line 2: unknown card format 0x"},
    {"KeyBeforeSection", "Titel=x", "Template index, line 1: not a key of a template"},
    {"UnknownKey", "[a]\nFarbe=rot", "Template index, line 2: unknown key Farbe"},
};

// Uses the occasion's number and CardFormatNumber, so a list read from text and a list built in
// code compare as one string; an empty list gives "".
std::string Describe(const std::vector<TCardTemplate>& list) {
  std::string s;
  for (const TCardTemplate& t : list)
    s += (s.empty() ? "" : "|") + t.Id + ":" + t.Title + ":" + std::to_string(t.Occasion) + ":" +
         std::to_string(CardFormatNumber(t.Format));
  return s;
}

class TemplateIndexParse : public testing::TestWithParam<TIndexCase> {};

TEST_P(TemplateIndexParse, ReadsOrNamesTheLine) {
  const TIndexCase& c = GetParam();
  std::string result;
  // Either the description or the error's text lands in result, so one expected string covers
  // success and failure; any other exception fails the test.
  try {
    result = Describe(ParseTemplateIndex(c.Text));
  } catch (const EDtpError& e) {
    result = e.what();
  }
  EXPECT_EQ(result, c.Result);
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplateIndexParse, testing::ValuesIn(kIndexCases),
                         [](const testing::TestParamInfo<TIndexCase>& info) {
                           return std::string(info.param.Name);
                         });

TEST(TemplateIndex, WrittenTextReadsBackAndFilters) {
  using enum TCardFormatId;
  // The title "Ä" checks that non-ASCII text survives writing and reading back.
  const std::vector<TCardTemplate> list{{"a", "Ä", 0, Postcard},
                                        {"b", "B", 15, A4FoldedToA6Portrait},
                                        {"c", "C", 0, A4FoldedToA6Portrait}};
  const std::vector<TCardTemplate> back = ParseTemplateIndex(TemplateIndexText(list));
  EXPECT_EQ(Describe(back), Describe(list));
  const auto ids = [](const std::vector<const TCardTemplate*>& found) {
    std::string s;
    for (const TCardTemplate* t : found) s += t->Id;
    return s;
  };
  // FilterTemplates takes an occasion, -1 for any, and a format, nullopt for any, and returns
  // matches in list order: occasion 0 with A4FoldedToA6Portrait leaves only c, and occasion 3,
  // which no template has, leaves none.
  EXPECT_EQ(ids(FilterTemplates(back, 0, std::nullopt)), "ac");
  EXPECT_EQ(ids(FilterTemplates(back, -1, A4FoldedToA6Portrait)), "bc");
  EXPECT_EQ(ids(FilterTemplates(back, 0, A4FoldedToA6Portrait)), "c");
  EXPECT_EQ(ids(FilterTemplates(back, -1, std::nullopt)), "abc");
  EXPECT_EQ(ids(FilterTemplates(back, 3, std::nullopt)), "");
}

std::vector<TCardTemplate> Bundled() {
  // The parameterised suite takes this list when tests are registered, outside any test, where an
  // exception would not be reported as a failing test; an empty list leaves that suite without
  // instances instead.
  try {
    return LoadTemplateIndex(kFolder);
  } catch (const EDtpError&) {
    return {}; // BundledTemplates.CoverEveryOccasion says so
  }
}

TEST(BundledTemplates, CoverEveryOccasionAndFiveFormatsWithThePostCard) {
  // Loads without a catch, so an unreadable index fails here.
  const std::vector<TCardTemplate> list = LoadTemplateIndex(kFolder);
  std::set<int> occasions;
  std::set<TCardFormatId> formats;
  for (const TCardTemplate& t : list) {
    occasions.insert(t.Occasion);
    formats.insert(t.Format);
  }
  EXPECT_GE(list.size(), 16u);
  // The index reader refuses unknown occasions, so as many distinct occasions as kOccasionCount
  // means each one is present.
  EXPECT_EQ(occasions.size(), size_t(kOccasionCount));
  EXPECT_GE(formats.size(), 5u);
  EXPECT_EQ(formats.count(TCardFormatId::Postcard), 1u);
}

// Enough choice in the gallery whatever is picked: every occasion in three designs, every
// card format at least four times, each with a title of its own.
TEST(BundledTemplates, ThreeForEveryOccasionAndEveryFormatFourTimes) {
  std::map<int, int> perOccasion;
  std::map<TCardFormatId, int> perFormat;
  std::set<std::string> titles;
  for (const TCardTemplate& t : LoadTemplateIndex(kFolder)) {
    // operator[] starts a missing key at zero, so an occasion or format with no template is
    // reported below as 0 rather than skipped.
    ++perOccasion[t.Occasion];
    ++perFormat[t.Format];
    // The gallery tells the templates apart by their titles.
    EXPECT_TRUE(titles.insert(t.Title).second) << t.Title << " twice";
  }
  for (int occasion = 0; occasion < kOccasionCount; ++occasion)
    EXPECT_GE(perOccasion[occasion], 3) << OccasionName(occasion);
  for (TCardFormatId format : kCardFormats) EXPECT_GE(perFormat[format], 4) << "format " << format;
}

// The empty picture frames on the fronts: snap bitmaps without a picture, showing their frame
// and German words until the first photo is put in.
std::vector<const TdtpSnapBitmap*> EmptyPhotoFrames(TdtpPage& page) {
  // A bitmap that already has content holds a photo and is not counted; shapes of other classes
  // fail the dynamic_cast.
  std::vector<const TdtpSnapBitmap*> found;
  for (int i = 0; i < page.ShapeCount(); ++i)
    if (const auto* frame = dynamic_cast<const TdtpSnapBitmap*>(page.Shapes(i));
        frame && !frame->Image().HasContent())
      found.push_back(frame);
  return found;
}

TEST(BundledTemplates, PhotoFramesForTheFamilyOccasions) {
  RegisterEngineClasses();
  std::set<std::string> withFrame;
  int frames = 0;
  for (const TCardTemplate& t : LoadTemplateIndex(kFolder)) {
    SCOPED_TRACE(t.Id);
    TdtpDocument doc;
    doc.LoadFromFile(TemplateCardFile(kFolder, t));
    TdtpPage& front = *doc.Pages(0);
    // The page's shapes are read before they are counted.
    front.EnsureLoaded();
    for (const TdtpSnapBitmap* frame : EmptyPhotoFrames(front)) {
      ++frames;
      withFrame.insert(OccasionName(t.Occasion));
      // The test expects two visible children, the second being the words; ASSERT ends the test at
      // a frame with fewer, before Shapes(1) is used.
      ASSERT_GE(frame->ShapeCount(), 2);
      EXPECT_TRUE(frame->Shapes(0)->Visible());
      EXPECT_TRUE(frame->Shapes(1)->Visible());
      const auto* words = dynamic_cast<const TdtpTextBaseShape*>(frame->Shapes(1));
      ASSERT_NE(words, nullptr);
      EXPECT_EQ(words->Text(), u"Bild hier einfügen");
      // Large enough for a photo to be seen on the card.
      EXPECT_GE(std::min(frame->DocWidth(), frame->DocHeight()), 0.3f * front.DocWidth());
    }
  }
  EXPECT_GE(frames, 6);
  // Each of these four occasions needs at least one template whose front shows an empty frame.
  for (const char* occasion : {"Geburtstag", "Hochzeit", "Geburt/Taufe", "Weihnachten"})
    EXPECT_EQ(withFrame.count(occasion), 1u) << occasion;
}

// The number of colours of a picture: a designed page has many, a blank one one or two.
size_t Colours(const TBitmap32& b) {
  // Counts distinct pixel values; the tests below take 50 or more as a designed page.
  std::unordered_set<TColor32> seen;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) seen.insert(b.Pixel(x, y));
  return seen.size();
}

class BundledTemplate : public testing::TestWithParam<TCardTemplate> {
protected:
  // Registers the engine classes once, before the suite's first template is loaded.
  static void SetUpTestSuite() { RegisterEngineClasses(); }
};

TEST_P(BundledTemplate, IsACompleteCardOfItsFormat) {
  const TCardTemplate& t = GetParam();
  const std::string file = TemplateCardFile(kFolder, t);
  // The format recorded in the card file must match the one the index names.
  EXPECT_EQ(FindCardFormatIndex(file), CardFormatNumber(t.Format));

  TdtpDocument doc;
  doc.LoadFromFile(file);
  const TCardFormat& format = CardFormat(t.Format);
  // ASSERT because the loop below reads format.Pages[i] for every page of the document.
  ASSERT_EQ(doc.PageCount(), int(format.Pages.size()));
  for (int i = 0; i < doc.PageCount(); ++i) {
    TdtpPage& page = *doc.Pages(i);
    SCOPED_TRACE(page.Name());
    page.EnsureLoaded();
    EXPECT_EQ(page.Name(), format.Pages[i].Name);
    EXPECT_FLOAT_EQ(page.DocWidth(), format.Pages[i].Width);
    EXPECT_FLOAT_EQ(page.DocHeight(), format.Pages[i].Height);
    EXPECT_GE(page.ShapeCount(), 3);
    TBitmap32 picture;
    RenderPageAsPrinted(page, 1, picture);
    EXPECT_GE(Colours(picture), 50u) << "a page of the template is not designed";
  }

  // Both sheets of a folded card; a post card prints on one (its inside sheet) only.
  for (TSheetSide side : {ssOutside, ssInside}) {
    TdtpDocument sheet;
    PrepareSheetDocument(sheet);
    // BuildSheet fills sheet and reports false for a post card's outside; every other pair must
    // build, and a sheet not built is not rendered.
    const bool built = BuildSheet(doc, t.Format, side, sheet);
    EXPECT_EQ(built, side == ssInside || t.Format != TCardFormatId::Postcard) << side;
    if (!built) continue;
    TBitmap32 picture;
    RenderPageAsPrinted(*sheet.Pages(0), 0.5f, picture);
    EXPECT_GE(Colours(picture), 50u) << side;
  }

  EXPECT_TRUE(doc.FontEmbedding());
  // Checked before the dereference below.
  ASSERT_NE(doc.Storage(), nullptr);
  EXPECT_TRUE(doc.Storage()->StreamExists("Fonts.dat"));

  // Runs the command-line check on the file; its output is shown on failure.
  const test::TCliResult check = test::RunCli({"check", file});
  EXPECT_EQ(check.Code, 0) << check.Out << check.Err;
}

// Every piece stays on its page and within one panel: nothing is cut off at the paper's
// edge or broken over a fold.
TEST_P(BundledTemplate, NothingCrossesAFoldOrTheEdge) {
  const TCardTemplate& t = GetParam();
  TdtpDocument doc;
  doc.LoadFromFile(TemplateCardFile(kFolder, t));
  // A shape fails a fold only when it reaches more than kSlack past it on both sides: with a fold
  // at x 105, a shape from 104.97 to 150 passes and one from 100 to 110 fails.
  constexpr float kSlack = 0.05f; // mm
  for (int i = 0; i < doc.PageCount(); ++i) {
    TdtpPage& page = *doc.Pages(i);
    page.EnsureLoaded();
    // Fold positions come from the format and this page's size.
    const TCardFolds folds = PageFolds(t.Format, page.DocWidth(), page.DocHeight());
    for (int k = 0; k < page.ShapeCount(); ++k) {
      const TdtpShape& s = *page.Shapes(k);
      SCOPED_TRACE(page.Name() + ", " + s.ClassName() + " " + std::to_string(k));
      const float left = s.DocLeft(), top = s.DocTop();
      const float right = left + s.DocWidth(), bottom = top + s.DocHeight();
      EXPECT_GE(left, -kSlack);
      EXPECT_GE(top, -kSlack);
      EXPECT_LE(right, page.DocWidth() + kSlack);
      EXPECT_LE(bottom, page.DocHeight() + kSlack);
      for (float x : folds.Vertical)
        EXPECT_FALSE(left < x - kSlack && right > x + kSlack) << "fold at x " << x;
      for (float y : folds.Horizontal)
        EXPECT_FALSE(top < y - kSlack && bottom > y + kSlack) << "fold at y " << y;
    }
  }
}

// The gallery's picture of a template: its front as printed, its longer side as asked.
TEST_P(BundledTemplate, FrontForTheGallery) {
  const TCardTemplate& t = GetParam();
  const TCardPageSpec& front = CardFormat(t.Format).Pages.front();
  // For each asked side the longer edge must equal it and the orientation must follow the front
  // page's; the colour count is checked only above 12 pixels.
  for (int side : {12, 97, 160}) {
    SCOPED_TRACE(side);
    TBitmap32 picture;
    RenderCardFront(TemplateCardFile(kFolder, t), side, picture);
    EXPECT_EQ(std::max(picture.Width(), picture.Height()), side);
    EXPECT_EQ(picture.Width() >= picture.Height(), front.Width >= front.Height);
    if (side > 12) {
      EXPECT_GE(Colours(picture), 50u);
    }
  }
}

TEST(RenderCardFront, RefusesWhatIsNoCard) {
  RegisterEngineClasses();
  const std::string folder = testing::TempDir();
  const std::string text = folder + "keine-karte.wqx";
  {
    // Closed at the end of the block, so the text is on disk before it is read.
    std::ofstream out(text, std::ios::binary);
    out << "Das ist keine Karte.";
  }
  TBitmap32 picture;
  // Three refusals follow: a file holding no card, a file that does not exist, and a real template
  // asked for a side of 0.
  EXPECT_THROW(RenderCardFront(text, 100, picture), EDtpError);
  EXPECT_THROW(RenderCardFront(folder + "fehlt.wqx", 100, picture), EDtpError);
  EXPECT_THROW(RenderCardFront(kFolder + "danke-blumen.wqx", 0, picture), EDtpError);
  // EXPECT_THROW does not end the test, so the file is removed even when a check fails.
  std::remove(text.c_str());
}

INSTANTIATE_TEST_SUITE_P(Index, BundledTemplate, testing::ValuesIn(Bundled()),
                         [](const testing::TestParamInfo<TCardTemplate>& info) {
                           std::string name = info.param.Id;
                           // A test name may hold only letters, digits and underscores, so the
                           // ids' hyphens become underscores.
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

} // namespace
} // namespace dtp::card
