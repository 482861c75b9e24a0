/*
 * Groups the designer's commands into sets and turns the first selected shape into enabled and
 * pressed states. ReadSelection copies from the document only what the rule needs into
 * TSelectionFacts. CommandStates then decides from those facts alone, so it runs without a
 * document. Outline commands map to outlines by their distance from OutlineRectangle, which relies
 * on the enum keeping them in TPictureOutline's order.
 */
#include "app/card/card_commands.h"

#include "app/card/card_objects.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/kinds/text/text_base.h"

namespace dtp::card {

using C = TCommand;

TCommandSet ObjectCommands() {
  TCommandSet commands = {C::Rounding,   C::Bold,          C::Italic,      C::Shadow,
                          C::Opacity,    C::Brightness,    C::Fill,        C::Font,
                          C::Frame,      C::Color,         C::CropPicture, C::PictureFill,
                          C::PictureFit, C::PictureStretch};
  commands |= OutlineCommands();
  return commands;
}

TCommandSet OutlineCommands() {
  return {C::OutlineRectangle, C::OutlineOval,      C::OutlineHeart,
          C::OutlineStar,      C::OutlineRoundRect, C::OutlineScallop};
}

TCommand OutlineCommand(TPictureOutline outline) {
  // The command lies as far after OutlineRectangle as the outline's position in TPictureOutline,
  // so the outline at position 1 gives OutlineOval.
  return static_cast<C>(static_cast<int>(C::OutlineRectangle) + PictureOutlineFromInt(outline));
}

TPictureOutline OutlineOf(TCommand id) {
  // The inverse of OutlineCommand: OutlineOval minus OutlineRectangle is 1, which is passed to
  // PictureOutlineFromInt.
  return PictureOutlineFromInt(static_cast<int>(id) - static_cast<int>(C::OutlineRectangle));
}

TCommandSet ArrangingCommands() {
  return {C::AlignLeft,    C::AlignCenter,  C::AlignRight,   C::AlignTop,
          C::AlignMiddle,  C::AlignBottom,  C::CentreOnPage, C::BringToFront,
          C::BringForward, C::SendBackward, C::SendToBack};
}

TCommandSet EditCommands() {
  return {C::Undo, C::Redo, C::Cut, C::Copy, C::Paste, C::Delete};
}

TSelectionFacts ReadSelection(const TdtpDocument& doc) {
  TSelectionFacts facts;
  facts.DragState = doc.DragState();
  facts.CanUndo = doc.CanUndo();
  facts.CanRedo = doc.CanRedo();
  facts.CanPaste = doc.CanPaste();
  // With nothing selected, First stays None and only the drag state, undo and paste facts are
  // filled.
  if (doc.SelectedCount() == 0) return facts;
  const TdtpShape* s = doc.SelectedShapes(0);
  // Each kind shows the shadow of its own chain: a picture's slot 0 is its brightness.
  if (const auto* text = dynamic_cast<const TdtpTextBaseShape*>(s)) {
    // Wavy and curved text are the text kinds that get Rounding; every other text shape counts as
    // plain Text.
    const bool round =
        dynamic_cast<const TdtpWavyText*>(s) || dynamic_cast<const TdtpCurvedText*>(s);
    facts.First = round ? TSelectedKind::RoundText : TSelectedKind::Text;
    facts.Bold = text->IsBold();
    facts.Italic = text->IsItalic();
    facts.Shadow = SlotEnabled(s, TTextSlot::Shadow);
  } else if (IsPicture(s)) {
    facts.First = TSelectedKind::Picture;
    facts.Shadow = SlotEnabled(s, TPictureSlot::Shadow);
    // Only bitmap pictures fill Outline, Photo and Fit; other pictures leave Outline empty, so
    // CommandStates offers them no outline commands.
    if (const auto* photo = dynamic_cast<const TdtpBitmapShape*>(s)) {
      facts.Outline = photo->Outline();
      facts.Photo = photo->Image().HasContent();
      facts.Fit = photo->Fit();
    }
  } else if (IsVectorShape(s)) {
    facts.First = TSelectedKind::Vector;
    facts.Shadow = SlotEnabled(s, TTextSlot::Shadow);
  } else {
    facts.First = TSelectedKind::Other;
  }
  return facts;
}

TCommandStates CommandStates(const TSelectionFacts& f) {
  TCommandStates states;
  TCommandSet& on = states.Enabled;
  switch (f.First) {
  case TSelectedKind::None:
  case TSelectedKind::Other:
    break;
  case TSelectedKind::Text:
  case TSelectedKind::RoundText:
    on |= {C::Bold, C::Italic, C::Shadow, C::Opacity, C::Fill, C::Font, C::Frame, C::Color};
    if (f.First == TSelectedKind::RoundText) on.Add(C::Rounding);
    states.Checked.Set(C::Bold, f.Bold);
    states.Checked.Set(C::Italic, f.Italic);
    break;
  case TSelectedKind::Picture:
    on |= {C::Frame, C::Shadow, C::Opacity, C::Brightness};
    // A photo can be cut to an outline; the one it has is pressed.
    if (f.Outline) {
      on |= OutlineCommands();
      states.Checked.Add(OutlineCommand(*f.Outline));
    }
    // A bitmap shape without image content gets no crop or fit commands. With content, exactly one
    // of the three fit commands is pressed.
    if (!f.Photo) break;
    on |= {C::CropPicture, C::PictureFill, C::PictureFit, C::PictureStretch};
    states.Checked.Set(C::PictureFill, f.Fit == TPictureFit::Fill);
    states.Checked.Set(C::PictureFit, f.Fit == TPictureFit::Fit);
    states.Checked.Set(C::PictureStretch, f.Fit == TPictureFit::Stretch);
    break;
  case TSelectedKind::Vector:
    on |= {C::Frame, C::Fill, C::Color, C::Shadow, C::Opacity};
    break;
  }
  // Shadow is pressed only where the kind enables it, so None and Other never show it pressed.
  states.Checked.Set(C::Shadow, on.Has(C::Shadow) && f.Shadow);

  const bool selection = f.First != TSelectedKind::None;
  if (selection) on |= ArrangingCommands();

  // Editing in place, the clipboard commands go to the edited text.
  const bool editing = f.DragState == dsEditing;
  on.Set(C::Undo, f.CanUndo);
  on.Set(C::Redo, f.CanRedo);
  // While a text is edited in place, Cut, Copy, Delete and Paste stay enabled even with no
  // selection, and Paste even with nothing to paste, since they act on the edited text.
  for (C id : {C::Cut, C::Copy, C::Delete}) on.Set(id, editing || selection);
  on.Set(C::Paste, editing || f.CanPaste);
  return states;
}

} // namespace dtp::card
