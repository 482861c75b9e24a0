// The main window's insert and style commands: new texts, text blocks, pictures and vector
// shapes placed with the mouse, the page background, and the font, bold, italic, shadow
// and colour of the selection.

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QStandardPaths>
#include <QTimer>

#include "app/card/app_folder.h"
#include "app/card/card_guides.h"
#include "app/card/card_objects.h"
#include "app/card/card_pictures.h"
#include "app/ui/dialogs/angle_dialog.h"
#include "app/ui/dialogs/background_dialog.h"
#include "app/ui/dialogs/brightness_dialog.h"
#include "app/ui/dialogs/fill_dialog.h"
#include "app/ui/dialogs/frame_dialog.h"
#include "app/ui/dialogs/new_card_dialog.h"
#include "app/ui/dialogs/opacity_dialog.h"
#include "app/ui/dialogs/picture_reduce_offer.h"
#include "app/ui/dialogs/settings_dialog.h"
#include "app/ui/dialogs/text_block_dialog.h"
#include "app/ui/dialogs/text_dialog.h"
#include "app/ui/dialogs/wave_dialog.h"
#include "app/ui/gallery/clipart_browser.h"
#include "app/ui/main_window.h"
#include "app/ui/settings_store.h"
#include "app/ui/view/document_view.h"
#include "app/ui/widgets/color_box.h"
#include "app/ui/widgets/dialog_helpers.h"
#include "app/ui/widgets/picture_preview.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace kartolino {

using namespace dtp;

namespace {

QString PictureFolder() {
  return QString::fromStdString(card::AppFolder()) + "img/";
}

std::string LocalPath(const QString& fileName) {
  return QFileInfo(fileName).absoluteFilePath().toStdString();
}

// A file dialog of the window's own (not the desktop's): only Qt's own shows the
// highlighted picture beside the list. It starts in the folder the kind of file was last
// chosen from (the first time in `firstFolder`).
QString AskForFile(QWidget* parent, const char* name, const QString& title, const QString& filter,
                   FileKind kind, const QString& firstFolder = PictureFolder()) {
  QFileDialog dialog(parent, title, LastFolder(kind, firstFolder), filter);
  dialog.setObjectName(name);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  AddPicturePreview(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  RememberFolder(kind, dialog.selectedFiles().first());
  return dialog.selectedFiles().first();
}

// Whether `shape` is still on one of the card's pages.
bool OnCard(TdtpDocument& card, const TdtpShape* shape) {
  for (int p = 0; p < card.PageCount(); ++p)
    if (const TdtpPage* page = card.Pages(p))
      for (int i = 0; i < page->ShapeCount(); ++i)
        if (page->Shapes(i) == shape) return true;
  return false;
}

} // namespace

ClipArtBrowser& MainWindow::PictureBrowser() {
  if (!m_PictureBrowser) {
    m_PictureBrowser = new ClipArtBrowser(
        [](QWidget* over) {
          // The browser shows the picture folder; one's own pictures are elsewhere.
          const QString pictures =
              QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
          return AskForFile(over, "pictureDialog", tr("Eigenes Bild einfügen"),
                            tr("Alle Bilder (*.gif *.png *.jpg *.jpeg *.bmp *.wmf *.emf)"),
                            FileKind::Picture,
                            QDir(pictures).exists() ? pictures : QDir::homePath());
        },
        this);
    KeepPlace(*m_PictureBrowser);
  }
  return *m_PictureBrowser;
}

void MainWindow::OfferReduceLater(TdtpShape* shape) {
  // After the mouse has let go of the page; the shape may be gone by then.
  QTimer::singleShot(0, this, [this, shape] {
    if (OnCard(*m_Card, shape) && OfferPictureReduce(this, shape)) UpdateControls();
  });
}

QString MainWindow::ChooseTexture(QWidget* over) {
  // The file dialog is the asking dialog's child, so a dialog that stays on top cannot
  // cover it.
  return AskForFile(over ? over : this, "textureDialog", tr("Textur / Grafik laden"),
                    tr("Alle Bilder (*.gif *.png *.jpg *.jpeg *.bmp)"), FileKind::Texture);
}

void MainWindow::BuildDialogs() {
  m_TextDialog = new TextDialog(this);
  m_TextBlockDialog = new TextBlockDialog(this);
  m_BackgroundDialog =
      new BackgroundDialog([this](QWidget* over) { return ChooseTexture(over); }, this);
  m_FrameDialog = new FrameDialog(*this, this);
  m_FillDialog = new FillDialog(*this, this);
  m_WaveDialog = new WaveDialog(*this, this);
  m_AngleDialog = new AngleDialog(*this, this);
  m_BrightnessDialog = new BrightnessDialog(*this, this);
  m_OpacityDialog = new OpacityDialog(*this, this);
  for (QWidget* dialog : std::initializer_list<QWidget*>{
           m_NewCardDialog, m_SettingsDialog, m_TextDialog, m_TextBlockDialog, m_BackgroundDialog,
           m_FrameDialog, m_FillDialog, m_WaveDialog, m_AngleDialog, m_BrightnessDialog,
           m_OpacityDialog})
    KeepPlace(*dialog);
}

void MainWindow::SetDocumentEnabled(bool enabled) {
  // A disabled view would pass its focus on to the page list.
  if (!enabled && m_View->hasFocus()) m_View->clearFocus();
  m_View->setEnabled(enabled);
}

void MainWindow::PlaceShape(std::unique_ptr<TdtpShape> shape, bool byClick) {
  shape->OnBoundsChanged = [this](TdtpShape*) { UpdateControls(); };
  if (byClick)
    m_Card->InsertTextByMouse(std::move(shape));
  else
    m_Card->InsertShapeByMouse(std::move(shape));
  m_View->setFocus();
}

void MainWindow::InsertText() {
  PresetTextLook();
  if (m_TextDialog->exec() != QDialog::Accepted) return;
  // Its look is what the next new text on the page takes.
  m_Card->OnShapeInsertClosed = [this](TdtpDocument* doc, TdtpShape* placed) {
    if (placed) m_TextLooks.Edited(*doc, placed);
  };
  PlaceShape(card::MakeText(m_TextDialog->Options()), true);
}

void MainWindow::InsertTextBlock() {
  PresetTextLook();
  if (m_TextBlockDialog->exec() != QDialog::Accepted) return;
  const bool verse = m_TextBlockDialog->VerseChosen();
  m_Card->OnShapeInsertClosed = [this, verse](TdtpDocument* doc, TdtpShape* placed) {
    if (!placed) return;
    m_TextLooks.Edited(*doc, placed);
    // A verse from the book goes in the middle of the panel it was put on, as part of
    // placing it.
    if (TdtpPage* page = doc->CurrentPage(); verse && page) {
      TDisableUndoGuard quiet(*doc);
      card::CentreAcrossPanel(*placed, *page, m_CardFormat);
    }
  };
  PlaceShape(card::MakeTextBlock(m_TextBlockDialog->Options()), true);
}

void MainWindow::InsertPicture(const QString& fileName) {
  QString file = fileName;
  if (file.isEmpty()) {
    ClipArtBrowser& browser = PictureBrowser();
    browser.ReadFolder(PictureFolder());
    if (browser.exec() != QDialog::Accepted) return;
    file = browser.ChosenFile();
  }
  if (file.isEmpty()) return;
  std::unique_ptr<TdtpShape> picture;
  try {
    picture = card::MakePicture(LocalPath(file));
  } catch (const std::exception& e) {
    ShowError(DescribeError(e, {ErrorAction::InsertPicture, file}));
    return;
  }
  // A photo placed larger than needed is offered smaller once it has its size.
  m_Card->OnShapeInsertClosed = [this](TdtpDocument*, TdtpShape* placed) {
    if (placed) OfferReduceLater(placed);
  };
  // A click puts it at its own size, within a panel; a drag at the dragged size.
  card::FitPictureToPanel(*m_Card, *picture);
  PlaceShape(std::move(picture), true);
}

void MainWindow::InsertVectorShape(card::TVectorKind kind) {
  // What the text and picture commands do once placed is not for a shape.
  m_Card->OnShapeInsertClosed = nullptr;
  PlaceShape(card::MakeVectorShape(kind), false);
}

void MainWindow::EditBackground() {
  TdtpPage* page = m_Card->CurrentPage();
  if (!page) return;
  m_BackgroundDialog->Preset(card::BackgroundOf(*page));
  if (m_BackgroundDialog->exec() != QDialog::Accepted) return;
  if (m_BackgroundDialog->FileName().isEmpty()) return;
  if (m_BackgroundDialog->TextureChosen())
    card::SetBackground(*m_Card, LocalPath(m_BackgroundDialog->FileName()),
                        m_BackgroundDialog->Fit());
  else
    card::RemoveBackground(*m_Card);
}

void MainWindow::ChooseFont() {
  card::TTextStyle style;
  if (!card::SelectionFont(*m_Card, style)) return;
  QFont font(QString::fromStdString(style.FontName));
  font.setPointSize(std::max(1, static_cast<int>(style.Points)));
  font.setBold(style.Bold);
  font.setItalic(style.Italic);
  QFontDialog dialog(font, this);
  dialog.setObjectName("fontDialog");
  if (dialog.exec() != QDialog::Accepted) return;
  const QFont chosen = dialog.selectedFont();
  style.FontName = chosen.family().toStdString();
  style.Points = static_cast<float>(chosen.pointSizeF());
  style.Bold = chosen.bold();
  style.Italic = chosen.italic();
  card::SetSelectionFont(*m_Card, style);
  m_TextLooks.Edited(*m_Card, m_Card->SelectedShapes(0));
  UpdateControls();
}

void MainWindow::ApplyBold() {
  if (m_UpdateGuard) return;
  card::SetSelectionBold(*m_Card, Action(Command::Bold)->isChecked());
}

void MainWindow::ApplyItalic() {
  if (m_UpdateGuard) return;
  card::SetSelectionItalic(*m_Card, Action(Command::Italic)->isChecked());
}

void MainWindow::ApplyShadow() {
  if (m_UpdateGuard) return;
  card::SetSelectionShadow(*m_Card, Action(Command::Shadow)->isChecked());
}

void MainWindow::ApplyOutline(dtp::TPictureOutline outline) {
  if (m_UpdateGuard) return;
  card::SetSelectionOutline(*m_Card, outline);
  // The pressed entry follows the outline the photo has now.
  UpdateControls();
}

void MainWindow::ChooseColor() {
  if (m_UpdateGuard || m_Card->SelectedCount() == 0) return;
  TColor color = card::SelectionColor(*m_Card);
  if (!RunColorDialog(this, color)) return;
  card::SetSelectionColor(*m_Card, color);
  m_TextLooks.Edited(*m_Card, m_Card->SelectedShapes(0));
}

} // namespace kartolino
