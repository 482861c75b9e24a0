/*
 * Describes every command of the card designer's window in one table and lists which commands each
 * menu, toolbar and popup shows. Each table row carries the command's identifier, a name string,
 * up to three texts marked for translation under "Command", a key sequence, a flag and the
 * function run on the MainWindow. Info looks a row up by identifier. The layout arrays below name
 * commands in display order, with kSep between groups, and the functions at the end hand them out
 * as spans. Most rows call straight into the window or its card document; the small helpers here
 * cover the clipboard, deleting and alignment.
 */
#include "app/ui/commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QStatusBar>
#include <QUrl>
#include <array>

#include "app/card/card_guides.h"
#include "app/card/card_objects.h"
#include "app/ui/dialogs/angle_dialog.h"
#include "app/ui/dialogs/brightness_dialog.h"
#include "app/ui/dialogs/fill_dialog.h"
#include "app/ui/dialogs/frame_dialog.h"
#include "app/ui/dialogs/opacity_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/print/pdf_export_dialog.h"
#include "app/ui/view/document_view.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace kartolino {

namespace {

using C = Command;
using W = MainWindow;
using dtp::TdtpDocument;
// A separator in the layout arrays: Count lies past every real command, so it can never be
// mistaken for one.
constexpr C kSep = C::Count;

// Undo and redo first finish an edit in place, so its text is one step of its own.
void EndEditing(TdtpDocument& doc) {
  // Only an edit in progress is ended; otherwise undo and redo act at once.
  if (doc.DragState() == dtp::dsEditing) doc.EndEdit(true);
}

// Editing in place, the clipboard commands go to the edited shape as its keys. A clipboard
// without shapes of a card may hold a picture from another program.
void Clipboard(W& w, dtp::TClipboardKey key) {
  TdtpDocument& doc = w.Card();
  // The editing check comes first: while a shape is edited in place, even paste goes to that shape
  // and never to the page.
  if (doc.DragState() == dtp::dsEditing)
    doc.EditMenuCommand(key);
  else if (key == dtp::cbCut)
    doc.CutSelection();
  else if (key == dtp::cbCopy)
    doc.CopySelection();
  else if (doc.CanPaste())
    doc.Paste();
  else
    w.PastePicture();
}

void DeleteSelection(TdtpDocument& doc) {
  // Deleting goes through the document's own key handling with the Delete key, so the menu entry
  // and the key remove the selection the same way.
  uint16_t key = dtp::vkDelete;
  doc.KeyDown(key, 0);
}

// One selected shape is first placed against the page; the document's own alignment then runs for
// any selection size, one included.
void Align(TdtpDocument& doc, Command id) {
  dtp::TdtpPage* page = doc.CurrentPage();
  // Without a current page there is nothing to align against, and with an empty selection nothing
  // to move.
  if (!page || doc.SelectedCount() == 0) return;
  if (doc.SelectedCount() == 1) {
    // One shape is first placed against the page (its unrotated frame).
    dtp::TdtpShape* s = doc.SelectedShapes(0);
    // Edges use the margins, centres the whole page. For a page 148 mm wide with a 10 mm right
    // margin and a 40 mm wide shape, right puts its left at 148 - 10 - 40 = 98 mm and centre at 74
    // - 20 = 54 mm.
    const float pw = page->DocWidth(), ph = page->DocHeight();
    switch (id) {
    case C::AlignLeft:
      s->SetDocLeft(page->MarginLeft());
      break;
    case C::AlignRight:
      s->SetDocLeft(pw - page->MarginRight() - s->DocWidth());
      break;
    case C::AlignCenter:
      s->SetDocLeft(pw / 2 - s->DocWidth() / 2);
      break;
    // Top and bottom mirror left and right, along the page's height and its top and bottom
    // margins.
    case C::AlignTop:
      s->SetDocTop(page->MarginTop());
      break;
    case C::AlignBottom:
      s->SetDocTop(ph - page->MarginBottom() - s->DocHeight());
      break;
    case C::AlignMiddle:
      s->SetDocTop(ph / 2 - s->DocHeight() / 2);
      break;
    default:
      break;
    }
  }
  // Runs after the placement above for a single shape as well; with several shapes only this step
  // acts.
  switch (id) {
  case C::AlignLeft:
    doc.AlignLefts();
    break;
  case C::AlignRight:
    doc.AlignRights();
    break;
  case C::AlignCenter:
    doc.CenterHorizontally();
    break;
  case C::AlignTop:
    doc.AlignTops();
    break;
  case C::AlignBottom:
    doc.AlignBottoms();
    break;
  case C::AlignMiddle:
    doc.CenterVertically();
    break;
  default:
    break;
  }
}

// The about box text is German and is translated under "Command" like the table's texts.
void About(W& w) {
  QMessageBox::about(
      &w, "Kartolino",
      QCoreApplication::translate(
          "Command", "Kartolino 2.0\nGrußkarten und Einladungen gestalten und drucken."));
}

// Hands the home page's address to the desktop, which opens it in the user's browser.
void OpenHomePage() {
  QDesktopServices::openUrl(QUrl("https://kartolino.example.org/"));
}

using dtp::card::TVectorKind;
// The empty key sequence for rows without a shortcut, shared so that the rows stay short.
const QKeySequence kNoKey;

// One row per command, in the order of the identifiers.
const std::array<CommandInfo, dtp::card::kCommandCount>& Table() {
  // Built on the first call and kept for the program's life: rows hold QKeySequence values and
  // lambdas, so the table is made at run time rather than as a constant. A nullptr text slot means
  // the command has no such text; InsertTextBlock and Background have no first text, the one with
  // the & mnemonic, and appear in no menu, only in the first toolbar.
  static const std::array<CommandInfo, dtp::card::kCommandCount> table = {{
      {C::NewCard, "newCard", QT_TRANSLATE_NOOP("Command", "&Neue Karte"), nullptr,
       QT_TRANSLATE_NOOP("Command", "Neue Karte"), QKeySequence::New, false,
       [](W& w) { w.NewCard(); }},
      {C::LoadCard, "loadCard", QT_TRANSLATE_NOOP("Command", "Karte &laden"), nullptr,
       QT_TRANSLATE_NOOP("Command", "Karte laden"), QKeySequence::Open, false,
       [](W& w) { w.LoadCard(); }},
      {C::SaveCard, "saveCard", QT_TRANSLATE_NOOP("Command", "Karte &speichern"), nullptr,
       QT_TRANSLATE_NOOP("Command", "Karte speichern"), QKeySequence::Save, false,
       [](W& w) { w.SaveCard(); }},
      {C::SaveCardAs, "saveCardAs", QT_TRANSLATE_NOOP("Command", "Karte speichern &unter …"),
       nullptr, nullptr, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), false,
       [](W& w) { w.SaveCardUnder(); }},
      {C::PrintCard, "printCard", QT_TRANSLATE_NOOP("Command", "Karte &drucken"), nullptr,
       QT_TRANSLATE_NOOP("Command", "Druckvorschau / Drucken"), QKeySequence::Print, false,
       [](W& w) { w.PrintCard(); }},
      {C::ExportPdf, "exportPdf", QT_TRANSLATE_NOOP("Command", "Als &PDF exportieren …"), nullptr,
       nullptr, kNoKey, false,
       [](W& w) {
         // The dialog returns the saved file's name; only a non-empty name leads to the status bar
         // notice.
         const QString file =
             ExportCardPdf(&w, w.Card(), w.CardFormat(), w.Settings(), w.FileName());
         if (!file.isEmpty()) ShowPdfSaved(*w.statusBar(), file);
       }},
      {C::ChangeFormat, "changeFormat", QT_TRANSLATE_NOOP("Command", "&Kartenformat ändern …"),
       nullptr, nullptr, kNoKey, false, [](W& w) { w.ChangeCardFormat(); }},
      {C::Settings, "settings", QT_TRANSLATE_NOOP("Command", "&Einstellungen"), nullptr, nullptr,
       kNoKey, false, [](W& w) { w.EditSettings(); }},
      {C::Quit, "quit", QT_TRANSLATE_NOOP("Command", "&Beenden"), nullptr, nullptr,
       QKeySequence::Quit, false, [](W& w) { w.close(); }},
      {C::ZoomIn, "zoomIn", QT_TRANSLATE_NOOP("Command", "&Vergrößern"), nullptr, nullptr,
       QKeySequence(Qt::CTRL | Qt::Key_Plus), false, [](W& w) { w.Card().ZoomIn(); }},
      {C::ZoomOut, "zoomOut", QT_TRANSLATE_NOOP("Command", "Ver&kleinern"), nullptr, nullptr,
       QKeySequence(Qt::CTRL | Qt::Key_Minus), false, [](W& w) { w.Card().ZoomOut(); }},
      {C::ZoomOriginal, "zoomOriginal", QT_TRANSLATE_NOOP("Command", "&Originalgröße"), nullptr,
       nullptr, QKeySequence(Qt::CTRL | Qt::Key_0), false, [](W& w) { w.ZoomToPercent(100); }},
      {C::ZoomPage, "zoomPage", QT_TRANSLATE_NOOP("Command", "&Ganze Seite"), nullptr, nullptr,
       kNoKey, false, [](W& w) { w.Card().ZoomToPage(); }},
      {C::ZoomWidth, "zoomWidth", QT_TRANSLATE_NOOP("Command", "&Seitenbreite"), nullptr, nullptr,
       kNoKey, false, [](W& w) { w.Card().ZoomToWidth(); }},
      {C::ShowGrid, "showGrid", QT_TRANSLATE_NOOP("Command", "&Hilfsgitter"), nullptr, nullptr,
       kNoKey, true, [](W& w) { w.ShowGrid(w.Action(C::ShowGrid)->isChecked()); }},
      {C::Undo, "undo", QT_TRANSLATE_NOOP("Command", "&Rückgängig"), nullptr, nullptr,
       QKeySequence(Qt::CTRL | Qt::Key_Z), false,
       [](W& w) {
         EndEditing(w.Card());
         w.Card().Undo();
         // The undone step may have changed the card format, so the window is brought in line with
         // the card afterwards.
         w.FollowCardFormat();
       }},
      {C::Redo, "redo", QT_TRANSLATE_NOOP("Command", "&Wiederholen"), nullptr, nullptr,
       QKeySequence(Qt::CTRL | Qt::Key_Y), false,
       [](W& w) {
         // Redo goes the same way as undo: end editing, redo, then follow the format.
         EndEditing(w.Card());
         w.Card().Redo();
         w.FollowCardFormat();
       }},
      {C::Cut, "cut", QT_TRANSLATE_NOOP("Command", "&Ausschneiden"), nullptr, nullptr,
       QKeySequence::Cut, false, [](W& w) { Clipboard(w, dtp::cbCut); }},
      {C::Copy, "copy", QT_TRANSLATE_NOOP("Command", "&Kopieren"), nullptr, nullptr,
       QKeySequence::Copy, false, [](W& w) { Clipboard(w, dtp::cbCopy); }},
      {C::Paste, "paste", QT_TRANSLATE_NOOP("Command", "&Einfügen"), nullptr, nullptr,
       QKeySequence::Paste, false, [](W& w) { Clipboard(w, dtp::cbPaste); }},
      {C::Delete, "delete", QT_TRANSLATE_NOOP("Command", "&Löschen"), nullptr, nullptr,
       QKeySequence::Delete, false, [](W& w) { DeleteSelection(w.Card()); }},
      {C::InsertText, "insertText", QT_TRANSLATE_NOOP("Command", "&Text"),
       QT_TRANSLATE_NOOP("Command", "Text"), QT_TRANSLATE_NOOP("Command", "Text einfügen"), kNoKey,
       false, [](W& w) { w.InsertText(); }},
      {C::InsertTextBlock, "insertTextBlock", nullptr, QT_TRANSLATE_NOOP("Command", "Textblock"),
       QT_TRANSLATE_NOOP("Command", "Mehrzeiligen Text einfügen"), kNoKey, false,
       [](W& w) { w.InsertTextBlock(); }},
      {C::InsertPicture, "insertPicture", QT_TRANSLATE_NOOP("Command", "&Bild"),
       QT_TRANSLATE_NOOP("Command", "Bild"),
       QT_TRANSLATE_NOOP("Command", "Bild oder Clipart einfügen"), kNoKey, false,
       [](W& w) { w.InsertPicture(); }},
      {C::InsertLine, "insertLine", QT_TRANSLATE_NOOP("Command", "&Linie"), nullptr, nullptr,
       kNoKey, false, [](W& w) { w.InsertVectorShape(TVectorKind::Line); }},
      {C::InsertCircle, "insertCircle", QT_TRANSLATE_NOOP("Command", "&Kreis"), nullptr, nullptr,
       kNoKey, false, [](W& w) { w.InsertVectorShape(TVectorKind::Circle); }},
      {C::InsertRectangle, "insertRectangle", QT_TRANSLATE_NOOP("Command", "&Rechteck"), nullptr,
       nullptr, kNoKey, false, [](W& w) { w.InsertVectorShape(TVectorKind::Rectangle); }},
      {C::InsertRoundRect, "insertRoundRect",
       QT_TRANSLATE_NOOP("Command", "&Abgerundetes Rechteck"), nullptr, nullptr, kNoKey, false,
       [](W& w) { w.InsertVectorShape(TVectorKind::RoundRect); }},
      {C::Frame, "frame", QT_TRANSLATE_NOOP("Command", "Rah&men"),
       QT_TRANSLATE_NOOP("Command", "Rahmen"),
       QT_TRANSLATE_NOOP("Command", "Zum gewählten Objekt einen Rahmen hinzufügen"), kNoKey, false,
       [](W& w) { w.FrameEditor().Open(); }},
      {C::Background, "background", nullptr, QT_TRANSLATE_NOOP("Command", "Hintergrund"),
       QT_TRANSLATE_NOOP("Command", "Hintergrundgrafik / Textur einfügen"), kNoKey, false,
       [](W& w) { w.EditBackground(); }},
      {C::AlignLeft, "alignLeft", QT_TRANSLATE_NOOP("Command", "&links"), nullptr, nullptr, kNoKey,
       false, [](W& w) { Align(w.Card(), C::AlignLeft); }},
      {C::AlignCenter, "alignCenter", QT_TRANSLATE_NOOP("Command", "&horizontal zentriert"),
       nullptr, nullptr, kNoKey, false, [](W& w) { Align(w.Card(), C::AlignCenter); }},
      {C::AlignRight, "alignRight", QT_TRANSLATE_NOOP("Command", "&rechts"), nullptr, nullptr,
       kNoKey, false, [](W& w) { Align(w.Card(), C::AlignRight); }},
      {C::AlignTop, "alignTop", QT_TRANSLATE_NOOP("Command", "&oben"), nullptr, nullptr, kNoKey,
       false, [](W& w) { Align(w.Card(), C::AlignTop); }},
      {C::AlignMiddle, "alignMiddle", QT_TRANSLATE_NOOP("Command", "&vertikal zentriert"), nullptr,
       nullptr, kNoKey, false, [](W& w) { Align(w.Card(), C::AlignMiddle); }},
      {C::AlignBottom, "alignBottom", QT_TRANSLATE_NOOP("Command", "&unten"), nullptr, nullptr,
       kNoKey, false, [](W& w) { Align(w.Card(), C::AlignBottom); }},
      {C::CentreOnPage, "centreOnPage", QT_TRANSLATE_NOOP("Command", "Auf &Seite zentrieren"),
       nullptr, nullptr, kNoKey, false,
       [](W& w) { dtp::card::CentreSelectionOnPanel(w.Card(), w.CardFormat()); }},
      {C::BringToFront, "bringToFront", QT_TRANSLATE_NOOP("Command", "&ganz nach vorne"), nullptr,
       nullptr, kNoKey, false, [](W& w) { w.Card().BringToFront(); }},
      {C::BringForward, "bringForward", QT_TRANSLATE_NOOP("Command", "&nach vorne"), nullptr,
       nullptr, kNoKey, false, [](W& w) { w.Card().BringForward(); }},
      {C::SendBackward, "sendBackward", QT_TRANSLATE_NOOP("Command", "nach hin&ten"), nullptr,
       nullptr, kNoKey, false, [](W& w) { w.Card().SendBackward(); }},
      {C::SendToBack, "sendToBack", QT_TRANSLATE_NOOP("Command", "gan&z nach hinten"), nullptr,
       nullptr, kNoKey, false, [](W& w) { w.Card().SendToBack(); }},
      {C::Font, "font", QT_TRANSLATE_NOOP("Command", "&Schriftart"),
       QT_TRANSLATE_NOOP("Command", "Schriftart"),
       QT_TRANSLATE_NOOP("Command", "Schriftart & Größe"), kNoKey, false,
       [](W& w) { w.ChooseFont(); }},
      {C::Bold, "bold", QT_TRANSLATE_NOOP("Command", "&Fett"), QT_TRANSLATE_NOOP("Command", "Fett"),
       nullptr, kNoKey, true, [](W& w) { w.ApplyBold(); }},
      {C::Italic, "italic", QT_TRANSLATE_NOOP("Command", "K&ursiv"),
       QT_TRANSLATE_NOOP("Command", "Kursiv"), nullptr, kNoKey, true,
       [](W& w) { w.ApplyItalic(); }},
      {C::Rounding, "rounding", QT_TRANSLATE_NOOP("Command", "Ru&ndung"),
       QT_TRANSLATE_NOOP("Command", "Rundung"), QT_TRANSLATE_NOOP("Command", "Rundung/Wellenform"),
       kNoKey, false, [](W& w) { OpenRounding(w, w.WaveEditor(), w.AngleEditor()); }},
      {C::Shadow, "shadow", QT_TRANSLATE_NOOP("Command", "Scha&tten"),
       QT_TRANSLATE_NOOP("Command", "Schatten"), nullptr, kNoKey, true,
       [](W& w) { w.ApplyShadow(); }},
      {C::Color, "color", QT_TRANSLATE_NOOP("Command", "Far&be"),
       QT_TRANSLATE_NOOP("Command", "Farbe"), nullptr, kNoKey, false,
       [](W& w) { w.ChooseColor(); }},
      {C::Fill, "fill", QT_TRANSLATE_NOOP("Command", "Füllun&g und Schatten"),
       QT_TRANSLATE_NOOP("Command", "Füllung"),
       QT_TRANSLATE_NOOP("Command", "Fülleffekte / Schatten"), kNoKey, false,
       [](W& w) { w.FillEditor().Open(); }},
      {C::Opacity, "opacity", QT_TRANSLATE_NOOP("Command", "&Deckkraft"),
       QT_TRANSLATE_NOOP("Command", "Deckkraft"), nullptr, kNoKey, false,
       [](W& w) { w.OpacityEditor().Open(); }},
      {C::Brightness, "brightness", QT_TRANSLATE_NOOP("Command", "&Helligkeit, Kontrast, Farbe"),
       QT_TRANSLATE_NOOP("Command", "Helligkeit"),
       QT_TRANSLATE_NOOP("Command", "Helligkeit, Kontrast, Farbe"), kNoKey, false,
       [](W& w) { w.BrightnessEditor().Open(); }},
      {C::OutlineRectangle, "outlineRectangle", QT_TRANSLATE_NOOP("Command", "&Rechteck"), nullptr,
       nullptr, kNoKey, true, [](W& w) { w.ApplyOutline(dtp::poRectangle); }},
      {C::OutlineOval, "outlineOval", QT_TRANSLATE_NOOP("Command", "&Oval"), nullptr, nullptr,
       kNoKey, true, [](W& w) { w.ApplyOutline(dtp::poOval); }},
      {C::OutlineHeart, "outlineHeart", QT_TRANSLATE_NOOP("Command", "&Herz"), nullptr, nullptr,
       kNoKey, true, [](W& w) { w.ApplyOutline(dtp::poHeart); }},
      {C::OutlineStar, "outlineStar", QT_TRANSLATE_NOOP("Command", "&Stern"), nullptr, nullptr,
       kNoKey, true, [](W& w) { w.ApplyOutline(dtp::poStar); }},
      {C::OutlineRoundRect, "outlineRoundRect", QT_TRANSLATE_NOOP("Command", "Runde &Ecken"),
       nullptr, nullptr, kNoKey, true, [](W& w) { w.ApplyOutline(dtp::poRoundRect); }},
      {C::OutlineScallop, "outlineScallop", QT_TRANSLATE_NOOP("Command", "&Wellenrand"), nullptr,
       nullptr, kNoKey, true, [](W& w) { w.ApplyOutline(dtp::poScallop); }},
      {C::Help, "help", QT_TRANSLATE_NOOP("Command", "&Hilfe"), nullptr, nullptr,
       QKeySequence::HelpContents, false, [](W& w) { w.ShowHelp(); }},
      {C::About, "about", QT_TRANSLATE_NOOP("Command", "Ü&ber Kartolino"), nullptr, nullptr, kNoKey,
       false, About},
      {C::HomePage, "homePage", QT_TRANSLATE_NOOP("Command", "Kartolino im &Internet"), nullptr,
       nullptr, kNoKey, false, [](W&) { OpenHomePage(); }},
      {C::CropPicture, "cropPicture", QT_TRANSLATE_NOOP("Command", "&Ausschnitt wählen"), nullptr,
       nullptr, kNoKey, false,
       [](W& w) {
         // Focus moves to the view only when StartCrop reports that cropping began, so keys then
         // go to the view.
         if (dtp::card::StartCrop(w.Card())) w.View().setFocus();
       }},
      {C::PictureFill, "pictureFill", QT_TRANSLATE_NOOP("Command", "&Füllen"), nullptr, nullptr,
       kNoKey, true, [](W& w) { dtp::card::SetSelectionFit(w.Card(), dtp::TPictureFit::Fill); }},
      {C::PictureFit, "pictureFit", QT_TRANSLATE_NOOP("Command", "&Einpassen"), nullptr, nullptr,
       kNoKey, true, [](W& w) { dtp::card::SetSelectionFit(w.Card(), dtp::TPictureFit::Fit); }},
      {C::PictureStretch, "pictureStretch", QT_TRANSLATE_NOOP("Command", "&Strecken"), nullptr,
       nullptr, kNoKey, true,
       [](W& w) { dtp::card::SetSelectionFit(w.Card(), dtp::TPictureFit::Stretch); }},
  }};
  return table;
}

// The window puts "Zuletzt geöffnet" after "Kartenformat ändern …".
constexpr C kFile[] = {C::NewCard,      C::LoadCard,  C::SaveCard, C::SaveCardAs,
                       C::PrintCard,    C::ExportPdf, C::Settings, kSep,
                       C::ChangeFormat, kSep,         C::Quit};
// Edit menu: undo and redo, then the clipboard commands.
constexpr C kEdit[] = {C::Undo, C::Redo, kSep, C::Cut, C::Copy, C::Paste, C::Delete};
// View menu: zoom steps, the whole-page and width fits, then the grid switch.
constexpr C kView[] = {C::ZoomIn,    C::ZoomOut, C::ZoomOriginal, kSep, C::ZoomPage,
                       C::ZoomWidth, kSep,       C::ShowGrid};
// Insert menu; InsertTextBlock is left out, as it has no menu text.
constexpr C kInsert[] = {C::InsertText,   C::InsertPicture,   C::InsertLine,
                         C::InsertCircle, C::InsertRectangle, C::InsertRoundRect};
// The alignment menu holds the six alignments and centring on the panel, then after a separator
// the four stacking orders; AlignmentEntries and OrderEntries hand out these two groups separately
// for the popup.
constexpr C kAlignment[] = {C::AlignLeft,    C::AlignCenter,  C::AlignRight,   C::AlignTop,
                            C::AlignMiddle,  C::AlignBottom,  C::CentreOnPage, kSep,
                            C::BringToFront, C::BringForward, C::SendBackward, C::SendToBack};
constexpr C kPopupAlignment[] = {C::AlignLeft,   C::AlignCenter, C::AlignRight,  C::AlignTop,
                                 C::AlignMiddle, C::AlignBottom, C::CentreOnPage};
// The fourth entry is the home page; a separator counts as an entry.
constexpr C kHelp[] = {C::Help, kSep, C::About, C::HomePage};

// The menu bar in order: each title, translated under "Menu", with the commands it lists.
constexpr MenuLayout kMenus[] = {
    {QT_TRANSLATE_NOOP("Menu", "&Datei"), kFile},
    {QT_TRANSLATE_NOOP("Menu", "&Bearbeiten"), kEdit},
    {QT_TRANSLATE_NOOP("Menu", "&Ansicht"), kView},
    {QT_TRANSLATE_NOOP("Menu", "&Einfügen"), kInsert},
    {QT_TRANSLATE_NOOP("Menu", "Ausri&chtung"), kAlignment},
    {QT_TRANSLATE_NOOP("Menu", "&Hilfe"), kHelp},
};

// First toolbar: file commands, zoom and the inserting commands, including the two with no menu
// text.
constexpr C kFirstToolbar[] = {C::NewCard,    C::LoadCard,        C::SaveCard,      C::PrintCard,
                               kSep,          C::ZoomIn,          C::ZoomOut,       kSep,
                               C::InsertText, C::InsertTextBlock, C::InsertPicture, C::Frame,
                               C::Background};
// Second toolbar: the text and effect commands for the shape being designed.
constexpr C kSecondToolbar[] = {C::Font,  C::Bold, C::Italic, C::Rounding, kSep,         C::Shadow,
                                C::Color, kSep,    C::Fill,   C::Opacity,  C::Brightness};
// The main popup: clipboard commands first, then the text, effect and frame commands.
constexpr C kPopup[] = {C::Cut,  C::Copy,  C::Paste,    C::Delete,  kSep,
                        C::Font, C::Bold,  C::Italic,   C::Shadow,  C::Color,
                        C::Fill, C::Frame, C::Rounding, C::Opacity, C::Brightness};
constexpr C kPopupOrder[] = {C::BringToFront, C::BringForward, C::SendBackward, C::SendToBack};
// Photo popup: cropping, then the three ways a picture fills its frame, each a flagged row.
constexpr C kPopupPhoto[] = {C::CropPicture, kSep, C::PictureFill, C::PictureFit,
                             C::PictureStretch};
// Outline popup: one entry per outline shape, each calling ApplyOutline with its kind.
constexpr C kPopupOutline[] = {C::OutlineRectangle, C::OutlineOval,      C::OutlineHeart,
                               C::OutlineStar,      C::OutlineRoundRect, C::OutlineScallop};

} // namespace

// A direct index with no search, so row i must be command i; only real commands are passed here,
// never the kSep separator.
const CommandInfo& Info(Command id) {
  return Table()[static_cast<size_t>(id)];
}

// Each layout is a constexpr array with static storage, so the returned spans stay valid for the
// program's whole run.
std::span<const MenuLayout> MainMenus() {
  return kMenus;
}
std::span<const Command> FirstToolbar() {
  return kFirstToolbar;
}
std::span<const Command> SecondToolbar() {
  return kSecondToolbar;
}
std::span<const Command> PopupEntries() {
  // The main popup's entries; the alignment, order, photo and outline groups come from the
  // functions below.
  return kPopup;
}
std::span<const Command> AlignmentEntries() {
  return kPopupAlignment;
}
std::span<const Command> OrderEntries() {
  return kPopupOrder;
}
std::span<const Command> PhotoEntries() {
  return kPopupPhoto;
}
std::span<const Command> OutlineEntries() {
  return kPopupOutline;
}

} // namespace kartolino
