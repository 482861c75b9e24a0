#include "app/card/card_text_look.h"

#include <cmath>
#include <exception>

#include "app/card/card_templates.h"

#include "engine/kinds/text/text_base.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace dtp::card {

std::optional<TTextLook> LookOf(const TdtpShape* shape) {
  const auto* text = dynamic_cast<const TdtpTextBaseShape*>(shape);
  if (!text) return std::nullopt;
  TTextLook look;
  look.Style.FontName = text->GetFontName();
  look.Style.Color = text->GetFontColor();
  look.Style.Points = std::round(text->FontSizePt());
  look.Style.Bold = text->IsBold();
  look.Style.Italic = text->IsItalic();
  // Alignment 0 left, 1 right, 2 centred.
  look.Align = text->Alignment() == 1   ? TBlockAlign::Right
               : text->Alignment() == 2 ? TBlockAlign::Centre
                                        : TBlockAlign::Left;
  return look;
}

namespace {

// The visible text of the page with the most letters: among its text blocks only, or among
// all its texts.
TdtpShape* MostLetters(TdtpPage& page, bool blocksOnly) {
  page.EnsureLoaded();
  TdtpShape* found = nullptr;
  size_t most = 0;
  for (int i = 0; i < page.ShapeCount(); ++i) {
    TdtpShape* s = page.Shapes(i);
    const auto* text = dynamic_cast<const TdtpTextBaseShape*>(s);
    if (!text || !s->Visible() || (blocksOnly && !dynamic_cast<const TdtpMemoShape*>(s))) continue;
    if (!found || text->Text().size() > most) {
      found = s;
      most = text->Text().size();
    }
  }
  return found;
}

} // namespace

TdtpShape* BodyText(TdtpPage& page) {
  return MostLetters(page, true);
}

void TTextLookMemory::Edited(TdtpDocument& doc, const TdtpShape* shape) {
  const TdtpPage* page = doc.CurrentPage();
  if (page && shape && LookOf(shape)) m_LastEdited[page] = shape->ID();
}

std::optional<TTextLook> TTextLookMemory::ForNewText(TdtpDocument& doc) const {
  TdtpPage* page = doc.CurrentPage();
  if (!page) return std::nullopt;
  if (const auto it = m_LastEdited.find(page); it != m_LastEdited.end())
    if (const std::optional<TTextLook> look = LookOf(FindShape(doc, it->second))) return look;
  if (TdtpShape* body = BodyText(*page)) return LookOf(body);
  for (int i = 0; i < doc.PageCount(); ++i)
    if (TdtpShape* body = doc.Pages(i) ? BodyText(*doc.Pages(i)) : nullptr) return LookOf(body);
  // A card without a text block (a post card): its longest text on the page.
  return LookOf(MostLetters(*page, false));
}

int TemplateOccasion(const std::string& cardFile) {
  const size_t slash = cardFile.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : cardFile.substr(0, slash + 1);
  try {
    for (const TCardTemplate& t : LoadTemplateIndex(folder))
      if (TemplateCardFile(folder, t) == cardFile) return t.Occasion;
  } catch (const std::exception&) {
    // A card from a folder without a readable index is no template.
  }
  return -1;
}

} // namespace dtp::card
