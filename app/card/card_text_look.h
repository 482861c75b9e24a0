#pragma once
// The look a new text takes from its card: the font, colour and alignment of the text last
// edited on its page or, before any was, of the card's body text (its text block with the
// most letters: the verse inside a template; on a card without one, the longest text of the
// page), so what is added matches what is there.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/card/card_objects.h"

namespace dtp {
class TdtpDocument;
class TdtpPage;
class TdtpShape;
} // namespace dtp

namespace dtp::card {

struct TTextLook {
  TTextStyle Style; // font, colour, bold, italic; Points the size, rounded to points
  TBlockAlign Align = TBlockAlign::Left;
  bool operator==(const TTextLook&) const = default;
};

// The look of a text shape (any of the text family); none for other shapes.
std::optional<TTextLook> LookOf(const TdtpShape* shape);

// The page's body text: its visible text block with the most letters; null without one.
TdtpShape* BodyText(TdtpPage& page);

// Which text was edited last on each page of one card, and the look a new text takes.
class TTextLookMemory {
public:
  // `shape` (on the current page) was edited: typed into, its font or colour changed.
  void Edited(TdtpDocument& doc, const TdtpShape* shape);
  // A new card: nothing was edited yet.
  void Forget() { m_LastEdited.clear(); }

  // The look of a new text on `doc`'s current page: the last edited text there while it is
  // still on the page, else the page's body text, else the card's (the first page's that
  // has one), else the page's text with the most letters; none when there is no text.
  std::optional<TTextLook> ForNewText(TdtpDocument& doc) const;

private:
  std::map<const TdtpPage*, int32_t> m_LastEdited; // page → the shape's ID
};

// The occasion of the template `cardFile` is (by its file name in its folder's index), -1
// when it is none or the index cannot be read.
int TemplateOccasion(const std::string& cardFile);

} // namespace dtp::card
