#pragma once
// The objects the card designer puts on a card and the styles its commands give them.
//
// Every shape the designer inserts carries an effect chain whose positions have fixed
// roles ("slots"); the toolbar commands and the property dialogs reach the effects by
// these positions:
//
//   slot  text shapes            vector shapes       pictures              background
//   0     shadow                 shadow              brightness/contrast*  texture*
//   1     gradient (letters)     gradient            HSL adjustment*
//   2     texture (letters)      texture             gamma
//   3     frame                                      frame
//   4     frame shadow                               frame shadow
//   5     frame gradient                             frame gradient
//   6     frame texture                              frame texture
//   7                                                picture shadow
//
// (* created enabled; everything else starts disabled.) Shadows get intensity 0.7 and
// black, frames a radius of 2 mm, gradients and textures replacement mode 0 (they cover
// exactly the red parts of what the shape painted), and every texture the picture
// "img/textur/default.jpg" of the application's folder.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/kinds/picture/picture_outline.h"
#include "engine/model/effect.h"
#include "engine/model/effect_shape.h"
#include "engine/model/picture_fit.h"
#include "platform/core/color.h"

namespace dtp {
class TdtpDocument;
class TdtpPage;
} // namespace dtp

namespace dtp::card {

enum class TChainKind { Text, Vector, Picture };

// The slots by name, one enumeration per chain kind: a slot number means something only
// together with the kind of chain it indexes.
// Text and vector shapes (a vector shape's chain ends after the texture).
enum class TTextSlot { Shadow = 0, Gradient = 1, Texture = 2 };
// Pictures and clip-art.
enum class TPictureSlot { BrightContr = 0, HSL = 1, Gamma = 2, Shadow = 7 };
// The frame and its fills, at the same places in text and picture chains.
enum class TFrameSlot { Frame = 3, Shadow = 4, Gradient = 5, Texture = 6 };
// The page background's rectangle.
enum class TBackgroundSlot { Texture = 0 };

template <class S>
concept SlotName = std::is_same_v<S, TTextSlot> || std::is_same_v<S, TPictureSlot> ||
    std::is_same_v<S, TFrameSlot> || std::is_same_v<S, TBackgroundSlot>;

// The platform colour the fills replace: pure red.
constexpr TColor kFillMarkColor = 255;

// The texture every new texture effect starts with.
std::string DefaultTextureFile();

// The effects of a chain kind in slot order. Raises "File does not exist: %s" when the
// default texture is missing.
std::vector<std::unique_ptr<TdtpEffect>> MakeEffects(TChainKind kind);
void AppendEffects(TdtpEffectShape& shape, TChainKind kind);

// The effect at a slot when the shape has one of that class there, else null.
template <class E, SlotName S> E* SlotEffect(const TdtpShape* shape, S slot) {
  const auto* chain = dynamic_cast<const TdtpEffectShape*>(shape);
  return chain ? dynamic_cast<E*>(chain->Effects(static_cast<int>(slot))) : nullptr;
}
template <SlotName S> bool SlotEnabled(const TdtpShape* shape, S slot) {
  const TdtpEffect* e = SlotEffect<TdtpEffect>(shape, slot);
  return e && e->Enabled();
}

// --- what the insert commands make ----------------------------------------------------

enum class TTextKind { Normal, Round, Perspective, Wavy };

struct TTextStyle {
  std::string FontName = "Arial";
  TColor Color = clBlack;
  float Points = 10; // a size that is not positive keeps the shape's default
  bool Bold = false;
  bool Italic = false;
};

struct TTextOptions {
  std::u16string Text = u"Text";
  TTextStyle Style;
  TTextKind Kind = TTextKind::Normal;
  float Angle = 20;                           // "Runder Text"
  float WaveXAmplitude = 2, WaveXLength = 20; // "Wellenförmiger Text"
  float WaveYAmplitude = 0, WaveYLength = 0;
};

// Alignment list of the text block dialog: "links", "zentriert", "rechts".
enum class TBlockAlign { Left, Centre, Right };

struct TTextBlockOptions {
  std::vector<std::u16string> Lines{u"Text"};
  TTextStyle Style;
  TBlockAlign Align = TBlockAlign::Left;
};

enum class TVectorKind { Line, Circle, Rectangle, RoundRect };

// Each returns the shape with its effect chain, ready for placing with the mouse.
std::unique_ptr<TdtpShape> MakeText(const TTextOptions& options);
std::unique_ptr<TdtpShape> MakeTextBlock(const TTextBlockOptions& options);
// A clip-art metafile for ".wmf"/".emf" (any case), else a bitmap picture covering its box
// (the same as stretched until the box loses the picture's proportions); raises the
// picture's error when the file cannot be read.
std::unique_ptr<TdtpShape> MakePicture(const std::string& fileName);
// Raises the error of a file that does not decode as a picture.
[[noreturn]] void ThrowNotPicture(const std::string& fileName);
std::unique_ptr<TdtpShape> MakeVectorShape(TVectorKind kind);

// The shape with this ID on the current page (searched through groups), or null.
TdtpShape* FindShape(TdtpDocument& doc, int32_t id);

// --- the page background ----------------------------------------------------------------

// The page's background rectangle: its shape 0 when that shape cannot be deleted.
TdtpShape* PageBackground(TdtpPage& page);
// What the background dialog shows of a page's background.
struct TBackgroundInfo {
  bool Present = false;
  std::string FileName;
  // How the picture takes the page; a new background covers it.
  TPictureFit Fit = TPictureFit::Fill;
};
TBackgroundInfo BackgroundOf(TdtpPage& page);
// Replaces the current page's background by a rectangle filled with the picture as `fit`
// says (raises what loading the picture raises, and then leaves the page as it was).
void SetBackground(TdtpDocument& doc, const std::string& fileName, TPictureFit fit);
void RemoveBackground(TdtpDocument& doc);

// Runs `change` on every selected shape as one undo step; the selection is taken first, so
// the changes cannot disturb the walk.
void ForEachSelected(TdtpDocument& doc, const std::function<void(TdtpShape*)>& change);

// --- styles of the selection --------------------------------------------------------------

// The text shapes the bold, italic and shadow commands reach: wavy, projective, curved
// texts and the platform text shapes (text blocks included).
bool IsStyledText(const TdtpShape* shape);
bool IsTextShape(const TdtpShape* shape);   // the whole text family
bool IsVectorShape(const TdtpShape* shape); // polygons and their kinds
bool IsPicture(const TdtpShape* shape);     // bitmap pictures and clip-art

void SetSelectionBold(TdtpDocument& doc, bool bold);
void SetSelectionItalic(TdtpDocument& doc, bool italic);
// Switches the shadow of every selected text, vector shape and bitmap picture (clip-art
// too: its chain is a bitmap picture's).
void SetSelectionShadow(TdtpDocument& doc, bool on);
// Cuts every selected bitmap picture to the outline (clip-art keeps its box).
void SetSelectionOutline(TdtpDocument& doc, TPictureOutline outline);
// The first selected bitmap picture's outline; nothing when no bitmap picture is selected.
std::optional<TPictureOutline> SelectionOutline(TdtpDocument& doc);
// The colour the colour command starts from: the first selected shape's fill or font
// colour; black when it has none.
TColor SelectionColor(TdtpDocument& doc);
// Texts lose their gradient and texture and take the colour as font colour; vector shapes
// take it as fill colour and keep their fills.
void SetSelectionColor(TdtpDocument& doc, TColor color);
void SetSelectionFont(TdtpDocument& doc, const TTextStyle& style);
// Every selected bitmap picture takes the fit, as one undo step.
void SetSelectionFit(TdtpDocument& doc, TPictureFit fit);
// Starts choosing the crop of the first selected bitmap picture that has a picture (editing
// it in place); false when there is none.
bool StartCrop(TdtpDocument& doc);
// The first selected text's font as the font dialog shows it (size rounded to points).
bool SelectionFont(TdtpDocument& doc, TTextStyle& style);

// --- the fill kinds of the fill and frame dialogs ----------------------------------------

// Fill of a text's letters or a vector shape's area (the colour the shape's own; the
// effects are the text slots).
TColor FillColorOf(const TdtpShape* shape);
void SetFillColorOf(TdtpShape* shape, TColor color);

} // namespace dtp::card
