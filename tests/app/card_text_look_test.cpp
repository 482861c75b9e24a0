// The look a new text takes from its card: on every bundled template it matches the card's
// body text (the verse inside), and once a text on the page was edited, that text's.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "app/card/card_objects.h"
#include "app/card/card_templates.h"
#include "app/card/card_text_look.h"
#include "card_page_fixture.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace dtp::card {

namespace {

const std::string kFolder = std::string(KARTOLINO_SOURCE_DIR) + "/assets/vorlagen/";

std::string Describe(const std::optional<TTextLook>& look) {
  if (!look) return "none";
  char colour[16];
  std::snprintf(colour, sizeof colour, "%06X", static_cast<unsigned>(look->Style.Color));
  const char* align = look->Align == TBlockAlign::Centre  ? "centred"
                      : look->Align == TBlockAlign::Right ? "right"
                                                          : "left";
  return look->Style.FontName + (look->Style.Bold ? " bold" : "") +
         (look->Style.Italic ? " italic" : "") + " " + colour + " " + align;
}

// What a new text gets on every page of each template (the colour as the card stores it,
// 0xBBGGRR): the verse's serif italic, centred, in the card's ink; a post card, which has no
// verse, its longest line (the front's subline or closing, in the card's deep colour).
struct TLookCase {
  const char* Template;
  const char* Look;
};
const TLookCase kLookCases[] = {
    {"geburtstag-ballons", "Liberation Serif italic 46185A centred"},
    {"hochzeit-ringe", "Liberation Serif italic 124A6B centred"},
    {"geburt-sternchen", "Liberation Serif italic 724A2E centred"},
    {"weihnachten-tannenbaum", "Liberation Serif italic 18107A centred"},
    {"neujahr-sekt", "Liberation Serif italic 002A3B centred"},
    {"ostern-eier", "Liberation Serif italic 1E6B3D centred"},
    {"einladung-party", "DejaVu Sans italic 9A1B6A centred"},
    {"danke-blumen", "DejaVu Serif italic 7A57C2 centred"},
    {"besserung-sonne", "Liberation Serif italic 37405D centred"},
    {"trauer-kerze", "Liberation Serif italic 52413C centred"},
    {"einschulung-sterne", "Liberation Serif italic A1470D centred"},
    {"kommunion-kerzen", "Liberation Serif italic 30553E centred"},
    {"jubilaeum-gold", "Liberation Serif italic 00435C centred"},
    {"ruhestand-abendrot", "Liberation Serif italic 10245A centred"},
    {"valentin-herzen", "DejaVu Serif italic 5714AD centred"},
    {"muttertag-tulpen", "Liberation Serif italic 4D1B6A centred"},
};

class TemplateLookTest : public CardPageTest {};

} // namespace

TEST_F(TemplateLookTest, NewTextOnEveryPageOfEveryTemplateTakesTheCardsBodyText) {
  std::map<std::string, std::string> expected;
  for (const TLookCase& c : kLookCases) expected[c.Template] = c.Look;
  for (const TCardTemplate& t : LoadTemplateIndex(kFolder)) {
    SCOPED_TRACE(t.Id);
    TdtpDocument card;
    card.LoadFromFile(TemplateCardFile(kFolder, t));
    TTextLookMemory memory;
    const auto it = expected.find(t.Id);
    std::string first;
    for (int p = 0; p < card.PageCount(); ++p) {
      card.SetCurrentPageIndex(p);
      const std::string look = Describe(memory.ForNewText(card));
      if (p == 0) first = look;
      // These cards have one body text, so one look whatever page the text goes to. A
      // later template may give a page a text block of its own (a photo front's words),
      // whose look a text added there takes; it is never the dialog's plain one.
      if (it != expected.end()) {
        EXPECT_EQ(look, first) << "page " << p;
      } else {
        EXPECT_NE(look, "none") << "page " << p;
      }
    }
    if (it != expected.end()) {
      EXPECT_EQ(first, it->second);
    }
  }
}

// A card of two pages; the first has a verse block (serif) and a heading (sans).
class TextLookMemory : public CardPageTest {
protected:
  void SetUp() override {
    CardPageTest::SetUp();
    m_Doc.SetPageCount(2);
    m_Doc.SetCurrentPageIndex(0);
    TTextBlockOptions verse;
    verse.Lines = {u"Ein neues Jahr", u"liegt vor dir."};
    verse.Style = {"Liberation Serif", 0x5A1846, 14, false, true};
    verse.Align = TBlockAlign::Centre;
    m_Verse = AddToPage(MakeTextBlock(verse));
    TTextOptions heading;
    heading.Text = u"Alles Gute zum Geburtstag";
    heading.Style = {"DejaVu Sans", 0x00FF00, 24, true, false};
    m_Heading = AddToPage(MakeText(heading));
  }
  TdtpShape* m_Verse = nullptr;
  TdtpShape* m_Heading = nullptr;
};

TEST_F(TextLookMemory, TheTextLastEditedOnThePageWinsThere) {
  TTextLookMemory memory;
  const std::string verse = "Liberation Serif italic 5A1846 centred";
  // The verse is the body text, though the heading has more letters: it is a block.
  EXPECT_EQ(Describe(memory.ForNewText(m_Doc)), verse);
  memory.Edited(m_Doc, m_Heading);
  EXPECT_EQ(Describe(memory.ForNewText(m_Doc)), "DejaVu Sans bold 00FF00 left");
  // Only on its page: the second page takes the card's body text.
  m_Doc.SetCurrentPageIndex(1);
  EXPECT_EQ(Describe(memory.ForNewText(m_Doc)), verse);
  // A shape that is no text leaves the memory as it was.
  m_Doc.SetCurrentPageIndex(0);
  memory.Edited(m_Doc, AddToPage(MakeVectorShape(TVectorKind::Circle)));
  EXPECT_EQ(Describe(memory.ForNewText(m_Doc)), "DejaVu Sans bold 00FF00 left");
  // Once the edited text is gone, the body text again.
  m_Doc.ClearSelection();
  m_Heading->SetSelected(true);
  m_Doc.DeleteSelection();
  EXPECT_EQ(Describe(memory.ForNewText(m_Doc)), verse);
  memory.Edited(m_Doc, m_Verse);
  memory.Forget();
  EXPECT_EQ(Describe(memory.ForNewText(m_Doc)), verse);
}

TEST_F(TextLookMemory, AnEmptyCardHasNoLook) {
  TdtpDocument empty;
  empty.SetPageCount(1);
  empty.SetCurrentPageIndex(0);
  EXPECT_EQ(TTextLookMemory().ForNewText(empty), std::nullopt);
}

TEST(TemplateOccasion, TheIndexNamesTheOccasionOfEachTemplate) {
  for (const TCardTemplate& t : LoadTemplateIndex(kFolder))
    EXPECT_EQ(TemplateOccasion(TemplateCardFile(kFolder, t)), t.Occasion) << t.Id;
  EXPECT_EQ(TemplateOccasion(kFolder + "keine-vorlage.wqx"), -1);
  EXPECT_EQ(TemplateOccasion(std::string(KARTOLINO_SOURCE_DIR) + "/assets/sprueche.txt"), -1);
}

} // namespace dtp::card
