// The main window's commands: one action per row of the command table, running its handler,
// and showing what the enabling rule says of the selection.

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QStyle>
#include <QTimer>

#include "app/card/card_commands.h"
#include "app/card/card_formats.h"
#include "app/ui/card_texts.h"
#include "app/ui/main_window.h"
#include "app/ui/status_line.h"
#include "app/ui/view/document_view.h"
#include "app/ui/widgets/outline_gallery.h"
#include "engine/model/document.h"

namespace kartolino {

using namespace dtp;

namespace {

// The zoom buttons' pictures: a magnifying glass with a plus or a minus.
QIcon ZoomIcon(bool in) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 3));
  p.setBrush(QColor(220, 235, 250));
  p.drawEllipse(QRectF(4, 4, 18, 18));
  p.setPen(QPen(QColor(40, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(20, 20), QPointF(28, 28));
  p.setPen(QPen(QColor(0, 90, 170), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(8.5, 13), QPointF(17.5, 13));
  if (in) p.drawLine(QPointF(13, 8.5), QPointF(13, 17.5));
  return QIcon(pixmap);
}

QIcon CommandIcon(Command id, const QStyle* style) {
  switch (id) {
  case Command::NewCard:
    return style->standardIcon(QStyle::SP_FileIcon);
  case Command::LoadCard:
    return style->standardIcon(QStyle::SP_DialogOpenButton);
  case Command::SaveCard:
    return style->standardIcon(QStyle::SP_DialogSaveButton);
  case Command::PrintCard:
    return style->standardIcon(QStyle::SP_FileDialogContentsView);
  case Command::ZoomIn:
    return ZoomIcon(true);
  case Command::ZoomOut:
    return ZoomIcon(false);
  case Command::OutlineRectangle:
  case Command::OutlineOval:
  case Command::OutlineHeart:
  case Command::OutlineStar:
  case Command::OutlineRoundRect:
  case Command::OutlineScallop:
    return OutlineIcon(card::OutlineOf(id));
  default:
    return {};
  }
}

// A text of the command table in the window's language.
QString Text(const char* text) {
  return text ? QCoreApplication::translate("Command", text) : QString();
}

// Applies the enabling rule to these commands; the others are always enabled.
void ApplyCommandStates(MainWindow& w, const card::TCommandSet& which) {
  card::TSelectionFacts facts = card::ReadSelection(w.Card());
  // A picture another program put on the clipboard can be pasted, too.
  if (!facts.CanPaste && facts.DragState != dsEditing) facts.CanPaste = w.ClipboardHasPicture();
  const card::TCommandStates states = card::CommandStates(facts);
  which.ForEach([&](Command id) {
    QAction* action = w.Action(id);
    action->setEnabled(states.Enabled.Has(id));
    if (action->isCheckable()) action->setChecked(states.Checked.Has(id));
  });
}

} // namespace

void MainWindow::BuildCommands() {
  // The menus show the action's text, a tool button its icon text: the button's caption may
  // differ ("Füllung" where the menu says "Füllung und Schatten").
  for (size_t i = 0; i < m_Actions.size(); ++i) {
    const CommandInfo& info = Info(static_cast<Command>(i));
    const Command id = info.Id;
    auto* action = new QAction(CommandIcon(id, style()),
                               Text(info.MenuText ? info.MenuText : info.Caption), this);
    action->setObjectName(QString::fromLatin1(info.Name));
    if (info.Caption) action->setIconText(Text(info.Caption));
    // Only buttons show hints; one without a hint shows its caption. A hint names the
    // command's shortcut, so the keys can be learnt from the buttons.
    QString hint = info.Hint ? Text(info.Hint) : Text(info.Caption);
    if (!hint.isEmpty() && !info.Shortcut.isEmpty())
      hint = tr("%1 (%2)").arg(hint, info.Shortcut.toString(QKeySequence::NativeText));
    action->setToolTip(hint);
    action->setIconVisibleInMenu(false);
    action->setCheckable(info.Checkable);
    if (!info.Shortcut.isEmpty()) action->setShortcut(info.Shortcut);
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    m_Actions[i] = action;
  }
}

void MainWindow::Execute(Command id) {
  try {
    Info(id).Handler(*this);
  } catch (const std::exception& e) {
    ShowError(DescribeError(e));
  }
  if (id == Command::Quit) return;
  UpdateEditCommands();
  m_StatusLine->Refresh();
}

void MainWindow::UpdateEditCommands() {
  ApplyCommandStates(*this, card::EditCommands());
}

void MainWindow::UpdateControls() {
  m_Status->setText(CardFormatText(m_CardFormat));
  m_StatusLine->Refresh();
  if (m_UpdateGuard) return;
  Action(Command::ShowGrid)->setChecked(m_Settings.ShowGrid);
  // The guard keeps the two-state commands from acting on the marks set here.
  m_UpdateGuard = true;
  card::TCommandSet which = card::ObjectCommands();
  which |= card::ArrangingCommands();
  which |= card::EditCommands();
  ApplyCommandStates(*this, which);
  m_UpdateGuard = false;
}

void MainWindow::ShowPopup(const QPoint& globalPos) {
  m_PopupAt = m_View->viewport()->mapFromGlobal(QPointF(globalPos));
  // The menu hides before the chosen command runs: the place is forgotten after that.
  connect(
      m_Popup, &QMenu::aboutToHide, this,
      [this] { QTimer::singleShot(0, this, [this] { m_PopupAt.reset(); }); },
      Qt::SingleShotConnection);
  m_Popup->popup(globalPos);
}

void MainWindow::ShowError(const ErrorReport& error) {
  ShowErrorReport(this, error);
}

} // namespace kartolino
