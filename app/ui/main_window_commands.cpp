// The main window's commands: the enabling rule, and running a command from its menu entry,
// tool button or popup entry.

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

#include "app/card/app_folder.h"
#include "app/card/card_formats.h"
#include "app/card/card_objects.h"
#include "app/ui/adjust_dialogs.h"
#include "app/ui/fill_dialog.h"
#include "app/ui/frame_dialog.h"
#include "app/ui/main_window.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/kinds/picture/metafile_shape.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/kinds/text/text_base.h"
#include "engine/kinds/vector/polygon_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace kartolino {

using namespace dtp;
using card::SlotEnabled;

namespace {

// The commands whose state UpdateControls sets from the selection.
constexpr Command kObjectCommands[] = {
    Command::Rounding,   Command::Bold, Command::Italic, Command::Shadow, Command::Opacity,
    Command::Brightness, Command::Fill, Command::Font,   Command::Frame,  Command::Color};

} // namespace

void MainWindow::UpdateEditCommands() {
  Action(Command::Undo)->setEnabled(m_Card->CanUndo());
  Action(Command::Redo)->setEnabled(m_Card->CanRedo());
  const bool editing = m_Card->DragState() == dsEditing;
  const bool selection = m_Card->SelectedCount() > 0;
  Action(Command::Cut)->setEnabled(editing || selection);
  Action(Command::Copy)->setEnabled(editing || selection);
  Action(Command::Delete)->setEnabled(editing || selection);
  Action(Command::Paste)->setEnabled(editing || m_Card->CanPaste());
}

void MainWindow::UpdateControls() {
  m_Status->setText(QString::fromUtf8(card::CardFormat(m_CardFormatIndex).Text));
  if (m_UpdateGuard) return;
  m_UpdateGuard = true;
  for (Command id : kObjectCommands) {
    SetEnabled(id, false);
    if (Action(id)->isCheckable()) SetChecked(id, false);
  }
  bool alignment = false;
  if (m_Card->SelectedCount() > 0) {
    alignment = true;
    TdtpShape* s = m_Card->SelectedShapes(0);
    const auto enable = [this](std::initializer_list<Command> ids) {
      for (Command id : ids) SetEnabled(id, true);
    };
    if (auto* text = dynamic_cast<TdtpTextBaseShape*>(s)) {
      enable({Command::Bold, Command::Italic, Command::Shadow, Command::Opacity, Command::Fill,
              Command::Font, Command::Frame, Command::Color});
      SetChecked(Command::Bold, text->IsBold());
      SetChecked(Command::Italic, text->IsItalic());
      SetChecked(Command::Shadow, SlotEnabled(s, 0));
    }
    if (dynamic_cast<TdtpWavyText*>(s) || dynamic_cast<TdtpCurvedText*>(s))
      enable({Command::Rounding});
    if (dynamic_cast<TdtpBitmapShape*>(s) || dynamic_cast<TdtpExposedMetafile*>(s)) {
      enable({Command::Frame, Command::Shadow, Command::Opacity, Command::Brightness});
      SetChecked(Command::Shadow, SlotEnabled(s, 7));
    }
    if (dynamic_cast<TdtpPolygonShape*>(s)) {
      enable({Command::Frame, Command::Fill, Command::Color, Command::Shadow, Command::Opacity});
      SetChecked(Command::Shadow, SlotEnabled(s, 0));
    }
  }
  for (Command id :
       {Command::AlignLeft, Command::AlignCenter, Command::AlignRight, Command::AlignTop,
        Command::AlignMiddle, Command::AlignBottom, Command::BringToFront, Command::BringForward,
        Command::SendBackward, Command::SendToBack})
    SetEnabled(id, alignment);
  UpdateEditCommands();
  m_UpdateGuard = false;
}

void MainWindow::ShowPopup(const QPoint& globalPos) {
  m_Popup->popup(globalPos);
}

void MainWindow::ShowError(const QString& text) {
  QMessageBox::critical(this, "Kartolino", text);
}

void MainWindow::Run(Command id) {
  try {
    switch (id) {
    case Command::NewCard:
      NewCard();
      break;
    case Command::LoadCard:
      LoadCard();
      break;
    case Command::SaveCard:
      SaveCard();
      break;
    case Command::PrintCard:
      PrintCard();
      break;
    case Command::Settings:
      EditSettings();
      break;
    case Command::Quit:
      close();
      break;
    case Command::ZoomIn:
      m_Card->ZoomIn();
      break;
    case Command::ZoomOut:
      m_Card->ZoomOut();
      break;
    case Command::Undo:
      if (m_Card->DragState() == dsEditing) m_Card->EndEdit(true);
      m_Card->Undo();
      break;
    case Command::Redo:
      if (m_Card->DragState() == dsEditing) m_Card->EndEdit(true);
      m_Card->Redo();
      break;
    case Command::Cut:
    case Command::Copy:
    case Command::Paste: {
      const char16_t key = id == Command::Cut ? 24 : id == Command::Copy ? 3 : 22;
      if (m_Card->DragState() == dsEditing)
        m_Card->EditMenuCommand(key);
      else if (id == Command::Cut)
        m_Card->CutSelection();
      else if (id == Command::Copy)
        m_Card->CopySelection();
      else
        m_Card->Paste();
      break;
    }
    case Command::Delete: {
      uint16_t key = vkDelete;
      m_Card->KeyDown(key, 0);
      break;
    }
    case Command::AlignLeft:
    case Command::AlignCenter:
    case Command::AlignRight:
    case Command::AlignTop:
    case Command::AlignMiddle:
    case Command::AlignBottom:
      Align(id);
      break;
    case Command::BringToFront:
      m_Card->BringToFront();
      break;
    case Command::BringForward:
      m_Card->BringForward();
      break;
    case Command::SendBackward:
      m_Card->SendBackward();
      break;
    case Command::SendToBack:
      m_Card->SendToBack();
      break;
    case Command::Help:
      OpenHelp();
      break;
    case Command::About:
      QMessageBox::about(this, "Kartolino",
                         "Kartolino 2.0\nGrußkarten und Einladungen gestalten und drucken.");
      break;
    case Command::HomePage:
      QDesktopServices::openUrl(QUrl("https://kartolino.example.org/"));
      break;
    case Command::InsertText:
      InsertText();
      break;
    case Command::InsertTextBlock:
      InsertTextBlock();
      break;
    case Command::Background:
      EditBackground();
      break;
    case Command::InsertPicture:
      InsertPicture();
      break;
    case Command::InsertLine:
    case Command::InsertCircle:
    case Command::InsertRectangle:
    case Command::InsertRoundRect:
      InsertVectorShape(id);
      break;
    case Command::Font:
      ChooseFont();
      break;
    case Command::Bold:
      ApplyBold();
      break;
    case Command::Italic:
      ApplyItalic();
      break;
    case Command::Shadow:
      ApplyShadow();
      break;
    case Command::Color:
      ChooseColor();
      break;
    case Command::Frame:
      m_FrameDialog->Open();
      break;
    case Command::Fill:
      m_FillDialog->Open();
      break;
    case Command::Opacity:
      m_OpacityDialog->Open();
      break;
    case Command::Brightness:
      m_BrightnessDialog->Open();
      break;
    case Command::Rounding:
      OpenRounding(*this, *m_WaveDialog, *m_AngleDialog);
      break;
    default:
      break;
    }
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  }
  if (id != Command::Quit) UpdateEditCommands();
}

void MainWindow::Align(Command id) {
  TdtpDocument& doc = *m_Card;
  TdtpPage* page = doc.CurrentPage();
  if (!page || doc.SelectedCount() == 0) return;
  if (doc.SelectedCount() == 1) {
    // One shape is first placed against the page (its unrotated frame).
    TdtpShape* s = doc.SelectedShapes(0);
    const float pw = page->DocWidth(), ph = page->DocHeight();
    switch (id) {
    case Command::AlignLeft:
      s->SetDocLeft(page->MarginLeft());
      break;
    case Command::AlignRight:
      s->SetDocLeft(pw - page->MarginRight() - s->DocWidth());
      break;
    case Command::AlignCenter:
      s->SetDocLeft(pw / 2 - s->DocWidth() / 2);
      break;
    case Command::AlignTop:
      s->SetDocTop(page->MarginTop());
      break;
    case Command::AlignBottom:
      s->SetDocTop(ph - page->MarginBottom() - s->DocHeight());
      break;
    case Command::AlignMiddle:
      s->SetDocTop(ph / 2 - s->DocHeight() / 2);
      break;
    default:
      break;
    }
  }
  switch (id) {
  case Command::AlignLeft:
    doc.AlignLefts();
    break;
  case Command::AlignRight:
    doc.AlignRights();
    break;
  case Command::AlignCenter:
    doc.CenterHorizontally();
    break;
  case Command::AlignTop:
    doc.AlignTops();
    break;
  case Command::AlignBottom:
    doc.AlignBottoms();
    break;
  case Command::AlignMiddle:
    doc.CenterVertically();
    break;
  default:
    break;
  }
}

void MainWindow::OpenHelp() {
  const QString file = QString::fromStdString(card::AppFolder()) + "hilfe/index.htm";
  // A missing page is the desktop's to report.
  QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

} // namespace kartolino
