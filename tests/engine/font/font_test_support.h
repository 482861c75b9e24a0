#pragma once
// Fonts made by hand: glyphs put into the list up front are used before any installed face
// is asked, so layout and file tests run on exact, known outlines.

#include <memory>
#include <string>
#include <vector>

#include "engine/font/font_engine.h"

namespace dtp::test {

constexpr TFixed kUnit = kFixedOne; // one font unit

// A contour of font-unit points (y down).
inline TPolygon32::TContour Units(std::initializer_list<std::pair<int, int>> points) {
  TPolygon32::TContour c;
  for (const auto& [x, y] : points) c.push_back({x * kUnit, y * kUnit});
  return c;
}

inline TdtpGlyph* AddGlyph(TdtpFont& font, char16_t code, int advance, int originX, int blackBoxX,
                           std::vector<TPolygon32::TContour> contours) {
  auto g = std::make_unique<TdtpGlyph>();
  g->Code = code;
  g->Advance = g->AdvanceCopy = advance;
  g->OriginX = originX;
  g->OriginY = 700;
  g->BlackBoxX = blackBoxX;
  g->BlackBoxY = 700;
  g->Font = &font;
  if (!contours.empty()) {
    g->Outline = std::make_unique<TPolygon32>();
    for (auto& c : contours) {
      g->Outline->NewLine();
      g->Outline->Points().back() = std::move(c);
    }
  }
  TdtpGlyph* result = g.get();
  font.Glyphs.Add(std::move(g));
  return result;
}

// A square 500 units wide standing on the baseline, wound with a positive shoelace sum in
// y-down coordinates when `positive`.
inline TPolygon32::TContour Square(bool positive = true) {
  return positive ? Units({{50, -500}, {550, -500}, {550, 0}, {50, 0}})
                  : Units({{50, 0}, {550, 0}, {550, -500}, {50, -500}});
}

// "Hand" with 'a' and 'b' (squares, advance 600), a space (advance 250, no ink) and 'j'
// (ink starting 20 units left of the pen). Ascent 800, descent 200.
inline std::unique_ptr<TdtpFont> HandFont(TdtpFontManager* manager = nullptr, uint8_t style = 0) {
  auto f = std::make_unique<TdtpFont>(manager, "Hand", style);
  f->Ascent = 800;
  f->Descent = 200;
  AddGlyph(*f, u'a', 600, 50, 500, {Square()});
  AddGlyph(*f, u'b', 600, 50, 500, {Square(), Units({{100, -400}, {100, -100}, {500, -100}})});
  AddGlyph(*f, u' ', 250, 0, 0, {});
  AddGlyph(*f, u'j', 250, -20, 300, {Units({{-20, -500}, {280, -500}, {280, 100}, {-20, 100}})});
  return f;
}

} // namespace dtp::test
