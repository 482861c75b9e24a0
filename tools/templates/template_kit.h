#pragma once
// The building blocks the template generator designs its cards with: shapes with fills,
// gradients, textures, frames and shadows, clip-art from the picture folder, and outline
// texts (arched, wavy, straight and blocks of lines) sized to fit a width. Every piece is
// added to the document's current page and returned for further touches.

#include <cstdint>
#include <string>

#include "engine/model/effect_shape.h"

namespace dtp {
class TdtpDocument;
class TdtpPage;
class TdtpShape;
class TdtpTextBaseShape;
} // namespace dtp

namespace dtp::tools {

// A colour as the designer stores it, written as 0xRRGGBB for readability.
constexpr TColor Rgb(uint32_t rgb) {
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

enum TBoxKind : uint8_t { bkRect, bkEllipse, bkRoundRect };

// Fonts of the templates; all are outline texts, so the card carries their glyphs.
inline constexpr const char* kSerif = "DejaVu Serif";
inline constexpr const char* kSans = "DejaVu Sans";
inline constexpr const char* kBookSerif = "Liberation Serif";
inline constexpr const char* kPlainSans = "Liberation Sans";

struct TTextStyle {
  const char* Font = kSerif;
  float Height = 8; // mm
  uint8_t Style = 0;
  TColor Color = 0;
};

class TKit {
public:
  // `pictures` is the picture folder ("assets/img"), without the closing '/'.
  TKit(TdtpDocument& doc, std::string pictures) : m_Doc(doc), m_Pictures(std::move(pictures)) {}

  TdtpDocument& Doc() { return m_Doc; }
  // Makes page `index` the one pieces go to; returns it.
  TdtpPage& OnPage(int index);
  float PageWidth() const;
  float PageHeight() const;

  // The page's paper: a colour, optionally under a tiled texture from "img/textur/".
  void Paper(TColor color, const char* texture = nullptr);

  // A box filled with `fill`, outlined (width < 0: no outline).
  TdtpEffectShape& Box(TBoxKind kind, float x, float y, float w, float h, TColor fill,
                       TColor outline = 0, float outlineWidth = -1, float angle = 0,
                       int alpha = 255);
  // A box whose fill is a gradient from `from` to `to` (0xAARRGGBB) in `direction`.
  TdtpEffectShape& GradientBox(TBoxKind kind, float x, float y, float w, float h, uint32_t from,
                               uint32_t to, int direction, int alpha = 255);
  // A box filled with one of the gradient presets.
  TdtpEffectShape& PresetBox(TBoxKind kind, float x, float y, float w, float h, int preset,
                             int direction, int alpha = 255);
  // A box filled with a texture of "img/textur/".
  TdtpEffectShape& TextureBox(TBoxKind kind, float x, float y, float w, float h,
                              const char* texture, TColor outline = 0, float outlineWidth = -1);
  // A photo-like picture of the picture folder covering the box at its own aspect.
  TdtpEffectShape& Photo(const char* file, float x, float y, float w, float h);
  // An empty picture frame (a snap bitmap) for the card's own photo: a tinted box with
  // `words` in `ink` in its middle until a photo is put in.
  TdtpEffectShape& PhotoPlaceholder(float x, float y, float w, float h, TColor tint, TColor ink,
                                    const std::u16string& words);
  // A clip-art picture of the picture folder, `w` wide at its own aspect, centred at cx.
  TdtpEffectShape& Clip(const char* file, float cx, float y, float w, float angle = 0);

  // Puts a piece of the current page on top of the others.
  void ToFront(TdtpShape& s);

  static void Shadow(TdtpEffectShape& s, float d, float blur, TColor color = 0,
                     float intensity = 1);
  static void Frame(TdtpEffectShape& s, float width, float radius, float spacing, TColor color,
                    TColor fill = 0xFFFFFF, int fillAlpha = 0);

  // Outline texts centred at cx with their top at y, made smaller until they fit `maxW`.
  TdtpTextBaseShape& Arch(const std::u16string& text, const TTextStyle& style, float cx, float y,
                          float maxW, float curve);
  TdtpTextBaseShape& Wavy(const std::u16string& text, const TTextStyle& style, float cx, float y,
                          float maxW, float waveLength, float amplitude);
  TdtpTextBaseShape& Line(const std::u16string& text, const TTextStyle& style, float cx, float y,
                          float maxW);
  // Lines separated by '\n', centred (align 2), left (0) or right (1) at x, made smaller
  // until they fit maxW × maxH.
  TdtpTextBaseShape& Block(const std::u16string& text, const TTextStyle& style, float x, float y,
                           float maxW, float maxH, uint8_t align = 2);

private:
  template <class T> T& Add(std::unique_ptr<T> shape);
  template <class T> T& Text(const std::u16string& text, const TTextStyle& style, uint8_t align);
  void FitAndPlace(TdtpTextBaseShape& t, const TTextStyle& style, float x, float y, float maxW,
                   uint8_t align, float maxH = 1e6f);
  std::string Picture(const std::string& name) const { return m_Pictures + "/" + name; }

  TdtpDocument& m_Doc;
  std::string m_Pictures;
};

} // namespace dtp::tools
