#pragma once
// The card designer's commands by name, and the rule that decides which of them the
// selection allows: the window shows what this rule says, the CLI and tests can ask it
// without a window.

#include <bitset>
#include <cstddef>
#include <optional>

#include "engine/kinds/picture/picture_outline.h"
#include "engine/model/document.h"
#include "engine/model/picture_fit.h"

namespace dtp::card {

enum class TCommand {
  NewCard,
  LoadCard,
  SaveCard,
  SaveCardAs,
  PrintCard,
  ExportPdf,
  ChangeFormat,
  Settings,
  Quit,
  ZoomIn,
  ZoomOut,
  ZoomOriginal,
  ZoomPage,
  ZoomWidth,
  ShowGrid,
  Undo,
  Redo,
  Cut,
  Copy,
  Paste,
  Delete,
  InsertText,
  InsertTextBlock,
  InsertPicture,
  InsertLine,
  InsertCircle,
  InsertRectangle,
  InsertRoundRect,
  Frame,
  Background,
  AlignLeft,
  AlignCenter,
  AlignRight,
  AlignTop,
  AlignMiddle,
  AlignBottom,
  CentreOnPage,
  BringToFront,
  BringForward,
  SendBackward,
  SendToBack,
  Font,
  Bold,
  Italic,
  Rounding,
  Shadow,
  Color,
  Fill,
  Opacity,
  Brightness,
  // The outlines a photo is cut to, in the order of TPictureOutline.
  OutlineRectangle,
  OutlineOval,
  OutlineHeart,
  OutlineStar,
  OutlineRoundRect,
  OutlineScallop,
  Help,
  About,
  HomePage,
  CropPicture,
  PictureFill,
  PictureFit,
  PictureStretch,
  Count
};

constexpr size_t kCommandCount = static_cast<size_t>(TCommand::Count);

// A set of commands, one bit each.
class TCommandSet {
public:
  TCommandSet() = default;
  TCommandSet(std::initializer_list<TCommand> ids) {
    for (TCommand id : ids) Add(id);
  }
  bool Has(TCommand id) const { return m_Bits.test(static_cast<size_t>(id)); }
  void Add(TCommand id) { m_Bits.set(static_cast<size_t>(id)); }
  void Set(TCommand id, bool on) { m_Bits.set(static_cast<size_t>(id), on); }
  TCommandSet& operator|=(const TCommandSet& other) {
    m_Bits |= other.m_Bits;
    return *this;
  }
  bool operator==(const TCommandSet& other) const = default;
  template <class F> void ForEach(F f) const {
    for (size_t i = 0; i < kCommandCount; ++i)
      if (m_Bits.test(i)) f(static_cast<TCommand>(i));
  }

private:
  std::bitset<kCommandCount> m_Bits;
};

// The commands the selection rule decides; every other command is always available.
// The edit commands also follow the clipboard and the undo lists, so they are refreshed
// on their own as well.
TCommandSet ObjectCommands();    // the style and property commands, the outlines too
TCommandSet OutlineCommands();   // the outlines a photo can be cut to
TCommandSet ArrangingCommands(); // alignment and z-order
TCommandSet EditCommands();      // undo, redo, cut, copy, paste, delete

// The command that cuts photos to an outline, and the outline of such a command
// (poRectangle for any other command).
TCommand OutlineCommand(TPictureOutline outline);
TPictureOutline OutlineOf(TCommand id);

// What the first selected shape is, as far as the commands care.
enum class TSelectedKind {
  None,      // nothing selected
  Other,     // a shape the object commands do not serve (a group, a placeholder)
  Text,      // the text family, text blocks included
  RoundText, // curved (plain texts too) and wavy text, which also have a rounding
  Picture,   // bitmap pictures and clip-art
  Vector,    // polygons and their kinds
};

struct TSelectionFacts {
  TSelectedKind First = TSelectedKind::None;
  // The first selected shape's marks: bold and italic of a text, its chain's own shadow.
  bool Bold = false;
  bool Italic = false;
  bool Shadow = false;
  // The outline of the first selected shape when it is a photo (clip-art has none).
  std::optional<TPictureOutline> Outline;
  // A bitmap picture with its picture (clip-art has neither fit nor crop), and its fit.
  bool Photo = false;
  TPictureFit Fit = TPictureFit::Stretch;
  TDragState DragState = dsIdle;
  bool CanUndo = false;
  bool CanRedo = false;
  bool CanPaste = false;
};

struct TCommandStates {
  TCommandSet Enabled;
  TCommandSet Checked;
};

// The facts from the document: its first selected shape (lowest in z-order), drag state,
// undo lists and clipboard.
TSelectionFacts ReadSelection(const TdtpDocument& doc);
// Which of the decided commands are enabled and which two-state ones are pressed.
TCommandStates CommandStates(const TSelectionFacts& facts);

} // namespace dtp::card
