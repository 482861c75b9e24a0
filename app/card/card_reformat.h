#pragma once
// Carrying a card's design into another format: every shape moves with the panel it sits
// on. A page is a row of panels between its folds; each panel's content is scaled by one
// factor for the whole page (letters and pictures keep their proportions) and centred in
// the panel of the same place on the new page. A shape that crosses folds is carried with
// the run of panels it covers, so one that straddled a fold still straddles it. The page
// background (the page's fixed rectangle) takes the new page's size.
//
// Scaling to and fro does not give the same numbers back (portrait to landscape shrinks
// both ways), so a format memory keeps, for every shape it moved, the shape as it was in
// the format it was designed in: as long as the user leaves a shape alone, every later
// change is computed from that original, and changing back gives it back exactly.
//
// A text's box is measured from its letters: a text given other letters and then its own
// back is measured anew, which gives its box back to a few thousandths of a millimetre (a
// card file keeps six digits), not necessarily to the last digit.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "app/card/card_formats.h"
#include "platform/core/geometry.h"

namespace dtp {
class TdtpDocument;
class TdtpShape;
} // namespace dtp

namespace dtp::card {

// What a format change sets of a shape (its children included), read back exactly.
struct TShapePlacement {
  float Left = 0, Top = 0, Width = 0, Height = 0, Angle = 0;
  // The em of a text whose letters scale with it; none for every other shape.
  std::optional<float> FontHeight;
  std::vector<TShapePlacement> Children;
  bool operator==(const TShapePlacement&) const = default;

  // The box's centre and the upright box around the turned one, in the parent's frame.
  TFloatPoint Centre() const;
  TFloatRect Bounds() const;
};

TShapePlacement ReadPlacement(const TdtpShape& shape);
// Gives `shape` the placement's values: first its position, then its letters, then its size
// (a text that sizes itself keeps the size its letters give, centred where the placement's
// box is centred). A placement read from the shape before comes back, and so does the
// shape when the records this leaves are undone (a text's box as its letters measure).
void WritePlacement(TdtpShape& shape, const TShapePlacement& placement);

// How the shapes of one page go from its size in one format to its size in another. A
// format none, or a page whose folds do not fit the other page's, counts as one panel.
class TPageMapping {
public:
  TPageMapping(std::optional<TCardFormatId> from, TFloatPoint fromSize, TCardFormatId to,
               TFloatPoint toSize);

  // The factor every shape of the page is scaled by: the largest that lets each panel's
  // content fit into its new panel.
  float Scale() const { return m_Scale; }
  // The panels of the old and the new page, in order along the folds.
  const std::vector<TFloatRect>& FromPanels() const { return m_From; }
  const std::vector<TFloatRect>& ToPanels() const { return m_To; }
  // The run of panels (first, last) a box covers; a box off the page counts with the
  // nearest panel.
  std::pair<int, int> Run(const TFloatRect& box) const;
  // The placement a shape gets on the new page: centred in its run as it was in the old
  // one, scaled by Scale(). The page background becomes the whole new page.
  TShapePlacement Map(const TShapePlacement& placement, bool background = false) const;

private:
  std::vector<TFloatRect> m_From, m_To;
  TFloatPoint m_ToSize;
  float m_Scale = 1;
  bool m_Same = false;
};

// What the format memory keeps of a shape it moved.
struct TFormatMemoryEntry {
  int32_t PageID = 0;
  // The format, page size and placement the shape was designed in.
  std::optional<TCardFormatId> OriginFormat;
  TFloatPoint OriginPage;
  TShapePlacement Origin;
  // The placement the last change gave it; a shape that no longer has it was changed since.
  TShapePlacement Given;
};

class TFormatMemory {
public:
  // The entry of a shape (by ID) that still has the placement the last change gave it on
  // the page `pageID` (up to what measuring a text anew changes); null otherwise.
  const TFormatMemoryEntry* Find(int32_t shapeID, int32_t pageID, const TShapePlacement& now) const;
  void Keep(int32_t shapeID, TFormatMemoryEntry entry) { m_Entries[shapeID] = std::move(entry); }
  void Clear() { m_Entries.clear(); }
  bool Empty() const { return m_Entries.empty(); }

private:
  std::map<int32_t, TFormatMemoryEntry> m_Entries;
};

// Gives `doc` the pages of `format` as ChangeCardFormat does, and moves the shapes of every
// page that changes size with their panels (TPageMapping), from the originals `memory`
// keeps where a shape was not changed since; all of it one undo step. Raises EDtpError for
// a value outside the table.
void ChangeCardFormat(TdtpDocument& doc, TCardFormatId format, TFormatMemory& memory);

} // namespace dtp::card
