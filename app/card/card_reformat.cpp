#include "app/card/card_reformat.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "app/card/card_objects.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/kinds/text/text_base.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"

namespace dtp::card {

namespace {

// A point of the box's own frame in its parent's frame, turned as the shape base turns it.
TFloatPoint Turn(const TShapePlacement& p, float x, float y) {
  const double a = p.Angle * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  return {static_cast<float>(p.Left + x * c + y * s), static_cast<float>(p.Top - x * s + y * c)};
}

// The text whose em the placement carries: a corner-shaped text takes its letters from its
// corners, which follow the box.
template <class S> auto* ScalableText(S& shape) {
  using Text = std::conditional_t<std::is_const_v<S>, const TdtpTextBaseShape, TdtpTextBaseShape>;
  return dynamic_cast<const TdtpProjectiveText*>(&shape) ? nullptr : dynamic_cast<Text*>(&shape);
}

TShapePlacement ScaledChild(const TShapePlacement& p, float s) {
  TShapePlacement out = p;
  out.Left = p.Left * s;
  out.Top = p.Top * s;
  out.Width = p.Width * s;
  out.Height = p.Height * s;
  if (p.FontHeight) out.FontHeight = *p.FontHeight * s;
  for (TShapePlacement& c : out.Children) c = ScaledChild(c, s);
  return out;
}

// The panels of a page of `format` between its folds: side by side, or one above the other.
std::vector<TFloatRect> Panels(std::optional<TCardFormatId> format, TFloatPoint size) {
  const TFloatRect whole{0, 0, size.X, size.Y};
  if (!format) return {whole};
  const TCardFolds folds = PageFolds(*format, size.X, size.Y);
  if (!folds.Vertical.empty() && !folds.Horizontal.empty()) return {whole};
  std::vector<TFloatRect> panels;
  float from = 0;
  if (!folds.Vertical.empty()) {
    for (float x : folds.Vertical) {
      panels.push_back({from, 0, x, size.Y});
      from = x;
    }
    panels.push_back({from, 0, size.X, size.Y});
  } else {
    for (float y : folds.Horizontal) {
      panels.push_back({0, from, size.X, y});
      from = y;
    }
    panels.push_back({0, from, size.X, size.Y});
  }
  return panels;
}

TFloatPoint CentreOf(const TFloatRect& r) {
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// The point a run of panels is carried by: its centre, on the fold when it spans one (the
// panels beside a fold need not be equally wide).
TFloatPoint Anchor(const std::vector<TFloatRect>& panels, std::pair<int, int> run) {
  TFloatRect r = panels[static_cast<size_t>(run.first)];
  const TFloatRect& last = panels[static_cast<size_t>(run.second)];
  r.Right = std::max(r.Right, last.Right);
  r.Bottom = std::max(r.Bottom, last.Bottom);
  TFloatPoint anchor = CentreOf(r);
  if (run.second == run.first + 1) {
    if (last.Left > r.Left)
      anchor.X = last.Left;
    else
      anchor.Y = last.Top;
  }
  return anchor;
}

// Equal up to what measuring a text anew changes (redo sets its letters again).
bool Near(float a, float b) {
  return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
}

bool SamePlace(const TShapePlacement& a, const TShapePlacement& b) {
  if (!Near(a.Left, b.Left) || !Near(a.Top, b.Top) || !Near(a.Width, b.Width) ||
      !Near(a.Height, b.Height) || !Near(a.Angle, b.Angle) ||
      a.FontHeight.has_value() != b.FontHeight.has_value() ||
      (a.FontHeight && !Near(*a.FontHeight, *b.FontHeight)) ||
      a.Children.size() != b.Children.size())
    return false;
  for (size_t i = 0; i < a.Children.size(); ++i)
    if (!SamePlace(a.Children[i], b.Children[i])) return false;
  return true;
}

} // namespace

TFloatPoint TShapePlacement::Centre() const {
  return Turn(*this, Width / 2, Height / 2);
}

TFloatRect TShapePlacement::Bounds() const {
  const TFloatPoint corners[4] = {Turn(*this, 0, 0), Turn(*this, Width, 0),
                                  Turn(*this, Width, Height), Turn(*this, 0, Height)};
  TFloatRect box{corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
  for (const TFloatPoint& p : corners) {
    box.Left = std::min(box.Left, p.X);
    box.Top = std::min(box.Top, p.Y);
    box.Right = std::max(box.Right, p.X);
    box.Bottom = std::max(box.Bottom, p.Y);
  }
  return box;
}

TShapePlacement ReadPlacement(const TdtpShape& shape) {
  TShapePlacement p;
  p.Left = shape.DocLeft();
  p.Top = shape.DocTop();
  p.Width = shape.DocWidth();
  p.Height = shape.DocHeight();
  p.Angle = shape.DocAngle();
  if (const TdtpTextBaseShape* text = ScalableText(shape)) p.FontHeight = text->GetFontHeight();
  for (int i = 0; i < shape.ShapeCount(); ++i)
    p.Children.push_back(ReadPlacement(*shape.Shapes(i)));
  return p;
}

// The order makes undoing one write give the shape back: undone last to first, the letters
// come back (and with them the size of a text that sizes itself, as measured) before the
// position the write found.
void WritePlacement(TdtpShape& shape, const TShapePlacement& p) {
  shape.SetPosition(p.Left, p.Top);
  TdtpTextBaseShape* text = ScalableText(shape);
  if (text && p.FontHeight) text->SetFontHeight(*p.FontHeight);
  if (text && text->AutoSize()) {
    // The letters give the size; a wrapped block keeps its width and gets its height.
    const bool wraps = text->Multiline() && text->WordWrap();
    shape.SetBoundsAndAngle(p.Left, p.Top, wraps ? p.Width : shape.DocWidth(), shape.DocHeight(),
                            p.Angle);
  } else {
    shape.SetBoundsAndAngle(p.Left, p.Top, p.Width, p.Height, p.Angle);
  }
  if (shape.DocWidth() != p.Width || shape.DocHeight() != p.Height) {
    TShapePlacement at = p;
    at.Width = shape.DocWidth();
    at.Height = shape.DocHeight();
    const TFloatPoint want = p.Centre(), has = at.Centre();
    shape.SetBoundsAndAngle(p.Left + (want.X - has.X), p.Top + (want.Y - has.Y), at.Width,
                            at.Height, p.Angle);
  }
  const size_t n = std::min(p.Children.size(), static_cast<size_t>(shape.ShapeCount()));
  for (size_t i = 0; i < n; ++i) WritePlacement(*shape.Shapes(static_cast<int>(i)), p.Children[i]);
}

TPageMapping::TPageMapping(std::optional<TCardFormatId> from, TFloatPoint fromSize,
                           TCardFormatId to, TFloatPoint toSize)
    : m_From(Panels(from, fromSize)), m_To(Panels(to, toSize)), m_ToSize(toSize) {
  // Folds that do not pair up (two panels becoming three): the page as a whole.
  if (m_From.size() != m_To.size()) {
    m_From = {{0, 0, fromSize.X, fromSize.Y}};
    m_To = {{0, 0, toSize.X, toSize.Y}};
  }
  m_Same = m_From == m_To;
  if (m_Same) return;
  m_Scale = 0;
  bool first = true;
  for (size_t k = 0; k < m_From.size(); ++k) {
    const TFloatRect &a = m_From[k], &b = m_To[k];
    if (a.Width() <= 0 || a.Height() <= 0) continue;
    const float s = std::min(b.Width() / a.Width(), b.Height() / a.Height());
    m_Scale = first ? s : std::min(m_Scale, s);
    first = false;
  }
  if (first || !(m_Scale > 0)) m_Scale = 1;
}

std::pair<int, int> TPageMapping::Run(const TFloatRect& box) const {
  const int n = static_cast<int>(m_From.size());
  if (n == 1) return {0, 0};
  // Along the folds: x when the panels stand side by side.
  const bool across = m_From[1].Left > m_From[0].Left;
  const auto at = [&](float v) {
    int k = 0;
    while (k + 1 < n && v >= (across ? m_From[static_cast<size_t>(k) + 1].Left
                                     : m_From[static_cast<size_t>(k) + 1].Top))
      ++k;
    return k;
  };
  // A box that only touches a fold (within rounding) does not cross it.
  constexpr float kTouch = 0.01f;
  const float lo = across ? box.Left : box.Top, hi = across ? box.Right : box.Bottom;
  int first = at(lo + kTouch), last = at(hi - kTouch);
  if (last < first) first = last = at((lo + hi) / 2);
  return {first, last};
}

TShapePlacement TPageMapping::Map(const TShapePlacement& p, bool background) const {
  if (background) {
    TShapePlacement out = p;
    out.Left = out.Top = 0;
    out.Width = m_ToSize.X;
    out.Height = m_ToSize.Y;
    return out;
  }
  if (m_Same) return p;
  const std::pair<int, int> run = Run(p.Bounds());
  const TFloatPoint from = Anchor(m_From, run), to = Anchor(m_To, run);
  const TFloatPoint c = p.Centre();
  const float s = m_Scale;
  TShapePlacement out = ScaledChild(p, s);
  out.Left = p.Left;
  out.Top = p.Top;
  // The same box turned about its centre: the centre goes where the panel puts it.
  const TFloatPoint has = out.Centre();
  out.Left += to.X + s * (c.X - from.X) - has.X;
  out.Top += to.Y + s * (c.Y - from.Y) - has.Y;
  return out;
}

const TFormatMemoryEntry* TFormatMemory::Find(int32_t shapeID, int32_t pageID,
                                              const TShapePlacement& now) const {
  const auto it = m_Entries.find(shapeID);
  if (it == m_Entries.end() || it->second.PageID != pageID || !SamePlace(it->second.Given, now))
    return nullptr;
  return &it->second;
}

void ChangeCardFormat(TdtpDocument& doc, TCardFormatId format, TFormatMemory& memory) {
  const TCardFormat& row = CardFormat(format);
  const std::optional<TCardFormatId> from = CardFormatOfTag(doc);
  std::map<int32_t, TFloatPoint> before;
  for (int i = 0; i < doc.PageCount(); ++i) {
    const TdtpPage& page = *doc.Pages(i);
    before[page.ID()] = {page.DocWidth(), page.DocHeight()};
  }
  TUndoGuard step(doc);
  doc.ChangePageLayout(CardFormatLayout(doc, format), std::to_string(CardFormatNumber(format)));
  // The format's pages come first; the rest of the card stays as it was.
  const int formatPages = std::min(doc.PageCount(), static_cast<int>(row.Pages.size()));
  for (int i = 0; i < formatPages; ++i) {
    TdtpPage& page = *doc.Pages(i);
    const auto had = before.find(page.ID());
    if (had == before.end()) continue; // a new, empty page
    const TFloatPoint size{page.DocWidth(), page.DocHeight()};
    const TPageMapping mapping(from, had->second, format, size);
    const TdtpShape* background = PageBackground(page);
    for (int k = 0; k < page.ShapeCount(); ++k) {
      TdtpShape& shape = *page.Shapes(k);
      const TShapePlacement now = ReadPlacement(shape);
      // A shape left alone since the last change is carried from its original.
      const TFormatMemoryEntry* kept = memory.Find(shape.ID(), page.ID(), now);
      TFormatMemoryEntry entry =
          kept ? *kept : TFormatMemoryEntry{page.ID(), from, had->second, now, now};
      const TShapePlacement target =
          (kept ? TPageMapping(entry.OriginFormat, entry.OriginPage, format, size) : mapping)
              .Map(entry.Origin, &shape == background);
      if (!(target == now)) WritePlacement(shape, target);
      entry.Given = ReadPlacement(shape);
      memory.Keep(shape.ID(), std::move(entry));
    }
  }
}

} // namespace dtp::card
