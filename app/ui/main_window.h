#pragma once
// The card designer's main window: the card being edited in its document view with the
// rulers, the page list and the status line, the menus and toolbars of the commands, and
// the card's state (its format and the user's settings).

#include <QMainWindow>
#include <QPointF>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/card/card_formats.h"
#include "app/card/card_guides.h"
#include "app/card/card_reformat.h"
#include "app/card/card_settings.h"
#include "app/card/card_text_look.h"
#include "app/ui/commands.h"
#include "app/ui/dialog_host.h"

class QAction;
class QColor;
class QElapsedTimer;
class QLabel;
class QMenu;
class QPainter;

namespace dtp {
class TdtpDocument;
class TdtpShape;
namespace card {
enum class TVectorKind;
}
} // namespace dtp

namespace kartolino {

class AngleDialog;
class BackgroundDialog;
class BrightnessDialog;
class ClipArtBrowser;
class DocumentView;
class FillDialog;
class FrameDialog;
class HelpWindow;
class NewCardDialog;
class OpacityDialog;
class TextBlockDialog;
class TextDialog;
class WaveDialog;
class PageList;
class PrintPreviewDialog;
class Recovery;
class RulerWidget;
class SettingsDialog;
class StatusLine;

// A clock started the first time it is asked (main() asks first thing).
QElapsedTimer& ProcessClock();

class MainWindow : public QMainWindow, public DialogHost {
  Q_OBJECT

public:
  // Builds the window and its card as the start-up does: the three start-up pages, the
  // settings read, the view filter and the grid applied.
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  dtp::TdtpDocument& Card() override { return *m_Card; }
  DocumentView& View() { return *m_View; }
  PrintPreviewDialog& PrintPreview();
  Recovery& Recoverer() { return *m_Recovery; }
  // The command's action, shared by its menu entry, tool button and popup entry.
  QAction* Action(Command id) const { return m_Actions[static_cast<size_t>(id)]; }
  QString StatusText() const;

  dtp::card::TCardFormatId CardFormat() const { return m_CardFormat; }
  // The colour of the guide lines drawn while a shape snaps to them.
  static QColor GuideColor();
  const dtp::card::TCardSettings& Settings() const { return m_Settings; }
  // The card file last opened or saved (empty for a new card).
  const QString& FileName() const { return m_FileName; }

  // The card commands (the command table runs them; tests may too). Those that replace
  // the card first ask whether to save its unsaved changes (AskToSave).
  void NewCard();
  void EditSettings();
  // Asks for a card file and opens it; false when nothing was opened.
  bool LoadCard();
  // Opens a card file: on failure the error is shown and the open card stays as it was.
  // Does not ask about the open card's changes; OpenRequestedCard does. `cardName` is the
  // card's own file when `fileName` is a copy of it (a recovered card): its pictures are
  // looked for beside the card, not beside the copy. A card that names pictures outside its
  // folder asks once whether to show them.
  bool OpenCard(const QString& fileName, const QString& cardName = {});
  // Makes a new card from the template file `fileName` ("Neue Karte"): the card as stored,
  // without a file name of its own, unchanged until edited. On failure the error names the
  // template by its `title` and the open card stays as it was.
  bool OpenTemplate(const QString& fileName, const QString& title);
  // Opens a card handed over from outside (the command line, the desktop), after asking
  // about the open card's unsaved changes; false when nothing was opened.
  bool OpenRequestedCard(const QString& fileName);
  // The card just opened from a recovery copy becomes unsaved changes of `original`, its
  // card's own file (empty for a new card): saving goes there, not to the copy.
  void AdoptRecoveredCard(const QString& original);
  // Saves the card to its own file; a card without one asks for a file name first.
  // False when it was not saved.
  bool SaveCard();
  // Asks for a file name and saves the card there ("Karte speichern unter …").
  bool SaveCardUnder();
  // Saves the card and its format file; a failure is shown and reported as false.
  bool SaveCardAs(const QString& fileName);
  // The question before unsaved changes would be lost: Ja saves, Nein goes on without,
  // Abbrechen (or Esc) stays. True when the card may be replaced or closed now: nothing
  // was unsaved, it was saved, or the user does not want it saved.
  bool AskToSave();
  void PrintCard();
  // "Kartenformat ändern …": asks for another of the formats and gives the card its pages
  // (one undo step); false when nothing changed.
  bool ChangeCardFormat();
  // Gives the card `format`: pages named alike keep their shapes, carried with their panels
  // (changing back gives them back as they were), pages the format lacks stay at the end.
  // One undo step; false when it is the card's format.
  bool SetCardFormat(dtp::card::TCardFormatId format);
  // "Zuletzt geöffnet": the cards opened or saved last, newest first.
  void FillRecentMenu();
  // Opens a card of the list; one that is gone is taken off it with a message.
  bool OpenRecentCard(const QString& fileName);
  // Takes the card's format from its pages' layout tag (after undo and redo).
  void FollowCardFormat();
  // The help page in the program's own window ("Hilfe", F1).
  void ShowHelp();
  // Shows what the enabling rule says of the selection, the object commands included.
  void UpdateControls() override;

  // What the property dialogs use.
  bool UpdateGuard() const override { return m_UpdateGuard; }
  void SetUpdateGuard(bool on) override { m_UpdateGuard = on; }
  void ShowError(const ErrorReport& error) override;
  QString ChooseTexture(QWidget* over) override;
  void SetDocumentEnabled(bool enabled) override;

  // The dialogs of the insert and style commands.
  FrameDialog& FrameEditor() { return *m_FrameDialog; }
  FillDialog& FillEditor() { return *m_FillDialog; }
  WaveDialog& WaveEditor() { return *m_WaveDialog; }
  AngleDialog& AngleEditor() { return *m_AngleDialog; }
  BrightnessDialog& BrightnessEditor() { return *m_BrightnessDialog; }
  OpacityDialog& OpacityEditor() { return *m_OpacityDialog; }

  // The insert and style commands (the command table runs them; tests may too).
  void InsertText();
  void InsertTextBlock();
  // Asks for a picture in the picture browser and inserts it; `fileName` skips the
  // question. A photo placed far larger than needed is offered smaller.
  void InsertPicture(const QString& fileName = {});
  // The browser of the picture folder the picture command opens.
  ClipArtBrowser& PictureBrowser();
  void InsertVectorShape(dtp::card::TVectorKind kind);
  void EditBackground();
  void ChooseFont();
  // Bold, italic and shadow follow their button's state (the popup entries toggle it).
  void ApplyBold();
  void ApplyItalic();
  void ApplyShadow();
  // Cuts the selected photos to the outline (one undo step).
  void ApplyOutline(dtp::TPictureOutline outline);
  void ChooseColor();
  // Puts picture files on the current page, the first with its corner at `at` (view pixels;
  // its middle when `centred`, kept within the panel there), at their own size fitted to a
  // panel, as one undo step; false when none could be placed (the reason shown).
  bool PlacePictures(const QStringList& files, QPointF at, bool centred = false);
  // A picture (or picture files) on the system clipboard, which "Einfügen" puts on the page
  // when the clipboard holds no shapes of a card: in the middle of what the view shows of
  // the current panel, or, from the right-click menu, where that menu was asked for.
  bool ClipboardHasPicture() const;
  bool PastePicture();

  // The view commands: the zoom as a share of the card's real size, and the grid shown
  // and snapped to (a setting of the user's, kept for the next start).
  void ZoomToPercent(double percent);
  void ShowGrid(bool on);

  // Whether closing would ask to save the card now: it has unsaved changes.
  bool CloseNeedsQuestion() const;
  // Time from construction to the end of the first paint of the view (ms), 0 before.
  double FirstPaintMs() const { return m_FirstPaintMs; }

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void BuildCommands();
  void BuildLayout();
  void ConnectDocument();
  void ApplyGrid();
  void ShowPopup(const QPoint& globalPos);
  void BuildDialogs();
  // Places a new shape with the mouse; its moves and resizes refresh the commands. A click
  // places it at its own size when `byClick` (texts, pictures), else only a dragged
  // rectangle does.
  void PlaceShape(std::unique_ptr<dtp::TdtpShape> shape, bool byClick);
  // Offers the smaller picture for a placed photo once the current event is done.
  void OfferReduceLater(dtp::TdtpShape* shape);
  // Runs a command's handler; what it raises is shown.
  void Execute(Command id);
  void UpdateEditCommands();
  // The title names the card's file, its [*] shows unsaved changes.
  void UpdateTitle();
  // Applies a preference of the user's (the grid) to the card without making a saved
  // card one with changes to save.
  void KeepSavedState(const std::function<void()>& apply);
  // Asks whether the open card may show the pictures it names outside its own folder.
  void AskForOutsideFiles();
  // Opens a card file (OpenCard), or a template as a new unnamed card when `templateTitle`
  // is given.
  bool ReadCard(const QString& fileName, const QString& cardName, const QString& templateTitle);
  // The folds of the current page, dashed, over the view.
  void PaintFolds(QPainter& painter) const;
  // Guides while the mouse moves the selection: the delta to use for the pointer's, and
  // the lines it snapped to drawn over the view (never printed). Alt moves freely.
  dtp::TFloatPoint GuideMove(dtp::TFloatPoint delta, bool alt);
  void PaintGuides(QPainter& painter) const;
  // The look (and occasion) the text dialogs start with: what the card's texts have.
  void PresetTextLook();

  std::unique_ptr<dtp::TdtpDocument> m_Card;
  DocumentView* m_View = nullptr;
  RulerWidget* m_RulerTop = nullptr;
  RulerWidget* m_RulerLeft = nullptr;
  RulerWidget* m_RulerCorner = nullptr;
  PageList* m_PageList = nullptr;
  QLabel* m_Status = nullptr;
  StatusLine* m_StatusLine = nullptr;
  QMenu* m_Popup = nullptr;
  // Where the right-click menu was asked for (view pixels), while its command runs.
  std::optional<QPointF> m_PopupAt;
  QMenu* m_RecentMenu = nullptr;
  NewCardDialog* m_NewCardDialog = nullptr;
  SettingsDialog* m_SettingsDialog = nullptr;
  PrintPreviewDialog* m_PrintDialog = nullptr;
  TextDialog* m_TextDialog = nullptr;
  TextBlockDialog* m_TextBlockDialog = nullptr;
  BackgroundDialog* m_BackgroundDialog = nullptr;
  FrameDialog* m_FrameDialog = nullptr;
  FillDialog* m_FillDialog = nullptr;
  WaveDialog* m_WaveDialog = nullptr;
  AngleDialog* m_AngleDialog = nullptr;
  BrightnessDialog* m_BrightnessDialog = nullptr;
  OpacityDialog* m_OpacityDialog = nullptr;
  ClipArtBrowser* m_PictureBrowser = nullptr;
  std::array<QAction*, dtp::card::kCommandCount> m_Actions{};

  dtp::card::TCardFormatId m_CardFormat = dtp::card::TCardFormatId::A4FoldedToA6Portrait;
  // The shapes as designed before a format change, so that changing back gives them back.
  dtp::card::TFormatMemory m_FormatMemory;
  dtp::card::TCardSettings m_Settings;
  bool m_UpdateGuard = false;
  QString m_FileName;
  qint64 m_StartNs = 0;
  double m_FirstPaintMs = 0;
  bool m_Shown = false;
  std::unique_ptr<Recovery> m_Recovery;
  HelpWindow* m_Help = nullptr;
  // The lines the moving selection snapped to (page mm), shown while it moves.
  std::vector<dtp::card::TGuideLine> m_Guides;
  // The text last edited on each page, whose look a new text takes.
  dtp::card::TTextLookMemory m_TextLooks;
  // The occasion of the template the card was made from; -1 for any other card.
  int m_CardOccasion = -1;
};

} // namespace kartolino
