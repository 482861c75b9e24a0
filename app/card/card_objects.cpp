/*
 * Builds the shapes the card designer inserts, manages the page background, and applies the
 * selection-wide style commands. Each inserted shape gets a fixed-slot effect chain from
 * MakeEffects, and the commands reach effects through SlotEffect with the slot enums, so the push
 * order in MakeEffects must stay in step with those enums. Selection commands go through
 * ForEachSelected, which copies the selection and runs every change under one TUndoGuard. The
 * background is recognised only as a shape at index 0 that cannot be deleted, so SetBackground
 * inserts there and locks it.
 */
#include "app/card/card_objects.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/card/app_folder.h"
#include "engine/kinds/effects/color_effects.h"
#include "engine/kinds/effects/frame_effect.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "engine/kinds/effects/shadow_effect.h"
#include "engine/kinds/effects/texture_effect.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/kinds/picture/metafile_shape.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/kinds/vector/line_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/locked_bitmap.h"
#include "platform/core/errors.h"

namespace dtp::card {

namespace {

// Created switched off; a shadow command turns it on through its slot.
std::unique_ptr<TdtpEffect> Shadow() {
  auto e = std::make_unique<TdtpShadowEffect>();
  e->SetIntensity(0.7f);
  e->SetColor(clBlack);
  e->SetEnabled(false);
  return e;
}

std::unique_ptr<TdtpEffect> Gradient() {
  auto e = std::make_unique<TdtpGradientEffect>();
  // RedChannel makes the gradient cover only the red parts the shape paints.
  e->SetReplace(TReplaceMode::RedChannel);
  e->SetPaletteMethod(0);
  e->SetEnabled(false);
  return e;
}

std::unique_ptr<TdtpEffect> Texture(const std::string& file) {
  auto e = std::make_unique<TdtpTextureEffect>();
  e->SetReplace(TReplaceMode::RedChannel);
  // Each texture effect loads the file itself, so a missing default texture raises here.
  e->Texture().LoadFromFile(file);
  e->SetEnabled(false);
  return e;
}

std::unique_ptr<TdtpEffect> Frame() {
  auto e = std::make_unique<TdtpFrameEffect>();
  e->SetFrameRadius(2);
  e->SetEnabled(false);
  return e;
}

// For effect classes that need nothing beyond the enabled flag.
template <class E> std::unique_ptr<TdtpEffect> Plain(bool enabled) {
  auto e = std::make_unique<E>();
  e->SetEnabled(enabled);
  return e;
}

std::string FileNameOnly(const std::string& path) {
  // Both separators count, so "C:\dir/b.jpg" gives "b.jpg". A path with neither is returned whole.
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LowerExtension(const std::string& path) {
  const std::string name = FileNameOnly(path);
  // Only the file name is searched, so a dot in a folder name is ignored. "Photo.JPG" gives
  // ".jpg", and a name without a dot gives an empty string.
  const size_t dot = name.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

void ApplyStyle(TdtpTextBaseShape& s, const TTextStyle& style) {
  s.SetFontName(style.FontName);
  s.SetFontColor(style.Color);
  if (style.Points > 0) s.SetFontSizePt(style.Points);
  // The insert commands only ever set the two bits.
  uint8_t bits = s.GetFontStyle();
  if (style.Bold) bits |= 1;
  if (style.Italic) bits |= 2;
  s.SetFontStyle(bits);
}

} // namespace

void ForEachSelected(TdtpDocument& doc, const std::function<void(TdtpShape*)>& change) {
  std::vector<TdtpShape*> shapes;
  // The guard lives until the function returns, so every call of `change` falls into the same undo
  // step.
  for (int i = 0; i < doc.SelectedCount(); ++i) shapes.push_back(doc.SelectedShapes(i));
  TUndoGuard undo(&doc);
  for (TdtpShape* s : shapes) change(s);
}

std::string DefaultTextureFile() {
  return AppFolder() + "img/textur/default.jpg";
}

std::vector<std::unique_ptr<TdtpEffect>> MakeEffects(TChainKind kind) {
  std::vector<std::unique_ptr<TdtpEffect>> chain;
  const std::string texture = DefaultTextureFile();
  // Text and vector chains share slots 0 to 2. A vector chain stops there, while a text chain goes
  // on with the frame and its three fills in slots 3 to 6, matching TFrameSlot.
  switch (kind) {
  case TChainKind::Text:
  case TChainKind::Vector:
    chain.push_back(Shadow());
    chain.push_back(Gradient());
    chain.push_back(Texture(texture));
    if (kind == TChainKind::Vector) break;
    chain.push_back(Frame());
    chain.push_back(Shadow());
    chain.push_back(Gradient());
    chain.push_back(Texture(texture));
    break;
  // Eight effects, putting the picture shadow at index 7 as TPictureSlot::Shadow says.
  case TChainKind::Picture:
    chain.push_back(Plain<TdtpBrightContrEffect>(true));
    chain.push_back(Plain<TdtpHSLAdjustEffect>(true));
    chain.push_back(Plain<TdtpGammaCorrectEffect>(false));
    chain.push_back(Frame());
    chain.push_back(Shadow());
    chain.push_back(Gradient());
    chain.push_back(Texture(texture));
    chain.push_back(Shadow());
    break;
  }
  return chain;
}

void AppendEffects(TdtpEffectShape& shape, TChainKind kind) {
  for (auto& e : MakeEffects(kind)) shape.AddEffect(std::move(e));
}

std::unique_ptr<TdtpShape> MakeText(const TTextOptions& o) {
  // The effects are made first, so a missing texture raises before any shape exists.
  auto effects = MakeEffects(TChainKind::Text);
  std::unique_ptr<TdtpPolygonText> text;
  switch (o.Kind) {
  case TTextKind::Normal:
  case TTextKind::Round: {
    auto curved = std::make_unique<TdtpCurvedText>();
    // Normal text is a curved text with angle 0.
    curved->SetCurveAngle(o.Kind == TTextKind::Round ? o.Angle : 0);
    text = std::move(curved);
    break;
  }
  case TTextKind::Perspective:
    text = std::make_unique<TdtpProjectiveText>();
    break;
  case TTextKind::Wavy: {
    auto wavy = std::make_unique<TdtpWavyText>();
    wavy->WaveX().SetAmplitude(o.WaveXAmplitude);
    wavy->WaveX().SetWaveLength(o.WaveXLength);
    wavy->WaveY().SetAmplitude(o.WaveYAmplitude);
    wavy->WaveY().SetWaveLength(o.WaveYLength);
    text = std::move(wavy);
    break;
  }
  }
  text->SetText(o.Text);
  ApplyStyle(*text, o.Style);
  for (auto& e : effects) text->AddEffect(std::move(e));
  return text;
}

std::unique_ptr<TdtpShape> MakeTextBlock(const TTextBlockOptions& o) {
  auto effects = MakeEffects(TChainKind::Text);
  auto block = std::make_unique<TdtpMemoShape>();
  std::u16string text;
  for (size_t i = 0; i < o.Lines.size(); ++i) {
    // Lines are joined with CRLF and nothing follows the last one. An empty Lines gives an empty
    // text.
    if (i) text += u"\r\n";
    text += o.Lines[i];
  }
  block->SetText(text);
  ApplyStyle(*block, o.Style);
  block->SetAllowResize(true);
  // The mapping is Left to 0, Right to 1 and Centre to 2.
  block->SetAlignment(o.Align == TBlockAlign::Left ? 0 : o.Align == TBlockAlign::Right ? 1 : 2);
  for (auto& e : effects) block->AddEffect(std::move(e));
  return block;
}

[[noreturn]] void ThrowNotPicture(const std::string& fileName) {
  EDtpError error(FormatMessage("File is not a picture: %s", {fileName}), ekPictureUnreadable);
  error.AddSubject(fileName);
  throw error;
}

std::unique_ptr<TdtpShape> MakePicture(const std::string& fileName) {
  auto effects = MakeEffects(TChainKind::Picture);
  std::unique_ptr<TdtpEffectShape> shape;
  const std::string ext = LowerExtension(fileName);
  // The extension is lower-cased, so ".WMF" also takes the metafile path.
  if (ext == ".wmf" || ext == ".emf") {
    auto clip = std::make_unique<TdtpExposedMetafile>();
    clip->Image().LoadFromFile(fileName);
    // Decoding now reports a broken file here instead of at the first paint.
    TResourceLock lock(clip->Image());
    const TResourceObject* object = clip->Image().GetObject();
    // A null object means the file did not decode as a metafile.
    if (!object) ThrowNotPicture(fileName);
    clip->SetHint(FileNameOnly(fileName));
    shape = std::move(clip);
  } else {
    auto picture = std::make_unique<TdtpBitmapShape>();
    picture->SetFit(TPictureFit::Fill);
    picture->Image().LoadFromFile(fileName);
    TLockedBitmap bitmap(&picture->Image());
    // A null bitmap means the file did not decode.
    if (!bitmap.get()) ThrowNotPicture(fileName);
    // The name and the size in pixels, written as sizes are ("rosen.jpg (1200 × 800)").
    picture->SetHint(FileNameOnly(fileName) + " (" + std::to_string(bitmap->Width()) + " × " +
                     std::to_string(bitmap->Height()) + ")");
    shape = std::move(picture);
  }
  // Both kinds keep their proportions and stay cached. The effects are added last, after loading
  // has succeeded.
  shape->SetPreserveAspect(true);
  shape->SetAlwaysCached(true);
  for (auto& e : effects) shape->AddEffect(std::move(e));
  return shape;
}

std::unique_ptr<TdtpShape> MakeVectorShape(TVectorKind kind) {
  auto effects = MakeEffects(TChainKind::Vector);
  std::unique_ptr<TdtpPolygonShape> shape;
  switch (kind) {
  case TVectorKind::Line:
    shape = std::make_unique<TdtpLineShape>();
    break;
  case TVectorKind::Circle:
    shape = std::make_unique<TdtpEllipseShape>();
    break;
  case TVectorKind::Rectangle:
    shape = std::make_unique<TdtpRectangleShape>();
    break;
  case TVectorKind::RoundRect:
    shape = std::make_unique<TdtpRoundRectShape>();
    break;
  }
  // Vector chains hold three effects: shadow, gradient and texture.
  shape->SetOutlineWidth(0.2f);
  for (auto& e : effects) shape->AddEffect(std::move(e));
  return shape;
}

namespace {
// Depth first: a shape is tested before its children, and the first match in page order wins.
TdtpShape* FindIn(TdtpShape& parent, int32_t id) {
  for (int i = 0; i < parent.ShapeCount(); ++i) {
    TdtpShape* s = parent.Shapes(i);
    if (s->ID() == id) return s;
    if (TdtpShape* inner = FindIn(*s, id)) return inner;
  }
  return nullptr;
}
} // namespace

TdtpShape* FindShape(TdtpDocument& doc, int32_t id) {
  TdtpPage* page = doc.CurrentPage();
  // ID 0 is never searched, and without a current page the result is null.
  return page && id != 0 ? FindIn(*page, id) : nullptr;
}

TdtpShape* PageBackground(TdtpPage& page) {
  // The page is loaded before its shapes are counted.
  page.EnsureLoaded();
  TdtpShape* first = page.ShapeCount() > 0 ? page.Shapes(0) : nullptr;
  return first && !first->AllowDelete() ? first : nullptr;
}

TBackgroundInfo BackgroundOf(TdtpPage& page) {
  TBackgroundInfo info;
  if (const auto* texture =
          SlotEffect<TdtpTextureEffect>(PageBackground(page), TBackgroundSlot::Texture)) {
    info.Present = true;
    info.FileName = texture->Texture().FileName();
    info.Fit = texture->Fit();
  }
  return info;
}

void SetBackground(TdtpDocument& doc, const std::string& fileName, TPictureFit fit) {
  TdtpPage* page = doc.CurrentPage();
  if (!page) return;
  // Everything that can fail happens before the page changes.
  auto texture = std::make_unique<TdtpTextureEffect>();
  texture->SetReplace(TReplaceMode::RedChannel);
  // The name the card keeps for its own picture is the file's own name only: choosing it
  // again (to change how it takes the page) keeps that picture instead of looking for the file.
  auto* current = SlotEffect<TdtpTextureEffect>(PageBackground(*page), TBackgroundSlot::Texture);
  if (current && current->Texture().FileName() == fileName && current->Texture().HasContent())
    texture->Texture().Assign(current->Texture());
  else
    texture->Texture().LoadFromFile(fileName);
  texture->SetFit(fit);
  texture->SetEnabled(true);
  // The rectangle covers the whole page from its corner.
  auto rect = std::make_unique<TdtpRectangleShape>();
  rect->SetDocPosition(0, 0);
  rect->SetDocSize(page->DocWidth(), page->DocHeight());
  rect->SetPreserveAspect(false);
  rect->SetOutlineWidth(0);
  rect->AddEffect(std::move(texture));
  // The fill is the red marker colour, which the red-channel texture replaces.
  rect->SetFillColor(kFillMarkColor);
  rect->SetAllowEdit(false);
  // Being undeletable is what lets PageBackground recognise this rectangle later.
  rect->SetAllowDelete(false);
  rect->SetAllowResize(false);
  rect->SetAllowMove(false);
  rect->SetAllowRotate(false);
  rect->SetAllowSelect(false);
  // The guard comes after all loading, so deleting the old background and inserting the new one
  // form one undo step.
  TUndoGuard undo(&doc);
  if (PageBackground(*page)) doc.DeleteShape(0);
  doc.InsertShapeAt(0, std::move(rect));
}

void RemoveBackground(TdtpDocument& doc) {
  TdtpPage* page = doc.CurrentPage();
  // Deletes shape 0 only when it is a background, so an ordinary first shape is kept.
  if (page && PageBackground(*page)) doc.DeleteShape(0);
}

void SetSelectionFit(TdtpDocument& doc, TPictureFit fit) {
  ForEachSelected(doc, [fit](TdtpShape* s) {
    // Only bitmap pictures change; clip-art and other shapes are left as they are.
    if (auto* photo = dynamic_cast<TdtpBitmapShape*>(s)) photo->SetFit(fit);
  });
}

bool StartCrop(TdtpDocument& doc) {
  for (int i = 0; i < doc.SelectedCount(); ++i) {
    auto* photo = dynamic_cast<TdtpBitmapShape*>(doc.SelectedShapes(i));
    // Bitmaps without a picture are skipped, and only the first eligible one is tried.
    if (!photo || !photo->Image().HasContent()) continue;
    doc.EditShape(photo);
    // True only if the document actually took the picture into editing.
    return doc.EditShape() == photo;
  }
  return false;
}

bool IsStyledText(const TdtpShape* s) {
  return dynamic_cast<const TdtpWavyText*>(s) || dynamic_cast<const TdtpProjectiveText*>(s) ||
         dynamic_cast<const TdtpTextShape*>(s) || dynamic_cast<const TdtpCurvedText*>(s);
}

bool IsTextShape(const TdtpShape* s) {
  return dynamic_cast<const TdtpTextBaseShape*>(s) != nullptr;
}

bool IsVectorShape(const TdtpShape* s) {
  return dynamic_cast<const TdtpPolygonShape*>(s) != nullptr;
}

bool IsPicture(const TdtpShape* s) {
  return dynamic_cast<const TdtpBitmapShape*>(s) || dynamic_cast<const TdtpExposedMetafile*>(s);
}

void SetSelectionBold(TdtpDocument& doc, bool bold) {
  ForEachSelected(doc, [&](TdtpShape* s) {
    if (IsStyledText(s)) static_cast<TdtpTextBaseShape*>(s)->SetBold(bold);
  });
}

void SetSelectionItalic(TdtpDocument& doc, bool italic) {
  ForEachSelected(doc, [&](TdtpShape* s) {
    if (IsStyledText(s)) static_cast<TdtpTextBaseShape*>(s)->SetItalic(italic);
  });
}

void SetSelectionOutline(TdtpDocument& doc, TPictureOutline outline) {
  ForEachSelected(doc, [&](TdtpShape* s) {
    if (auto* picture = dynamic_cast<TdtpBitmapShape*>(s)) picture->SetOutline(outline);
  });
}

std::optional<TPictureOutline> SelectionOutline(TdtpDocument& doc) {
  for (int i = 0; i < doc.SelectedCount(); ++i)
    if (const auto* picture = dynamic_cast<const TdtpBitmapShape*>(doc.SelectedShapes(i)))
      return picture->Outline();
  return std::nullopt;
}

void SetSelectionShadow(TdtpDocument& doc, bool on) {
  ForEachSelected(doc, [&](TdtpShape* s) {
    TdtpShadowEffect* shadow = nullptr;
    // Pictures keep their shadow in slot 7, while texts and vector shapes keep it in slot 0. A
    // shape without a shadow effect in that slot is left alone.
    if (IsPicture(s))
      shadow = SlotEffect<TdtpShadowEffect>(s, TPictureSlot::Shadow);
    else if (IsStyledText(s) || IsVectorShape(s))
      shadow = SlotEffect<TdtpShadowEffect>(s, TTextSlot::Shadow);
    if (shadow) shadow->SetEnabled(on);
  });
}

TColor FillColorOf(const TdtpShape* s) {
  // The text test comes first, so a text reports its font colour.
  if (const auto* text = dynamic_cast<const TdtpTextBaseShape*>(s)) return text->GetFontColor();
  if (const auto* vector = dynamic_cast<const TdtpPolygonShape*>(s)) return vector->FillColor();
  return clBlack;
}

void SetFillColorOf(TdtpShape* s, TColor color) {
  if (auto* text = dynamic_cast<TdtpTextBaseShape*>(s))
    text->SetFontColor(color);
  else if (auto* vector = dynamic_cast<TdtpPolygonShape*>(s))
    vector->SetFillColor(color);
}

TColor SelectionColor(TdtpDocument& doc) {
  return doc.SelectedCount() > 0 ? FillColorOf(doc.SelectedShapes(0)) : clBlack;
}

void SetSelectionColor(TdtpDocument& doc, TColor color) {
  ForEachSelected(doc, [&](TdtpShape* s) {
    if (IsTextShape(s)) {
      // Slots 1 and 2 of a text chain are switched off before the colour is set, so the plain
      // colour shows. Vector shapes keep these effects.
      for (TTextSlot slot : {TTextSlot::Gradient, TTextSlot::Texture})
        if (auto* e = SlotEffect<TdtpEffect>(s, slot)) e->SetEnabled(false);
      SetFillColorOf(s, color);
    } else if (IsVectorShape(s)) {
      SetFillColorOf(s, color);
    }
  });
}

void SetSelectionFont(TdtpDocument& doc, const TTextStyle& style) {
  ForEachSelected(doc, [&](TdtpShape* s) {
    auto* text = dynamic_cast<TdtpTextBaseShape*>(s);
    if (!text) return;
    text->SetFontName(style.FontName);
    // A size that is not positive keeps the current size. Unlike ApplyStyle, bold and italic are
    // set both ways here, and the colour is never touched.
    if (style.Points > 0) text->SetFontSizePt(style.Points);
    text->SetBold(style.Bold);
    text->SetItalic(style.Italic);
  });
}

bool SelectionFont(TdtpDocument& doc, TTextStyle& style) {
  // Only the first selected shape is read. If it is not a text, the result is false even when
  // later shapes are texts.
  const auto* text = doc.SelectedCount() > 0
                         ? dynamic_cast<const TdtpTextBaseShape*>(doc.SelectedShapes(0))
                         : nullptr;
  if (!text) return false;
  style.FontName = text->GetFontName();
  // For example, 10.6 points shows as 11.
  style.Points = std::round(text->FontSizePt());
  style.Bold = text->IsBold();
  style.Italic = text->IsItalic();
  style.Color = text->GetFontColor();
  return true;
}

} // namespace dtp::card
