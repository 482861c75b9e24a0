#include "app/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "app/card/app_folder.h"
#include "app/card/card_formats.h"
#include "app/ui/adjust_dialogs.h"
#include "app/ui/card_dialogs.h"
#include "app/ui/document_view.h"
#include "app/ui/fill_dialog.h"
#include "app/ui/frame_dialog.h"
#include "app/ui/page_list.h"
#include "app/ui/ruler_widget.h"
#include "app/ui/settings_store.h"
#include "engine/document/document.h"
#include "engine/document/page.h"
#include "engine/graphics/effects/effect.h"
#include "engine/graphics/picture/bitmap_shape.h"
#include "engine/graphics/picture/metafile_shape.h"
#include "engine/graphics/vector/polygon_shape.h"
#include "engine/shapes/text/polygon_text.h"
#include "engine/shapes/text/text_base.h"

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
  default:
    return {};
  }
}

bool SlotEnabled(TdtpShape* s, int slot) {
  auto* e = dynamic_cast<TdtpEffectShape*>(s);
  TdtpEffect* effect = e ? e->Effects(slot) : nullptr;
  return effect && effect->Enabled();
}

// The commands whose state UpdateControls sets from the selection.
constexpr Command kObjectCommands[] = {
    Command::Rounding,   Command::Bold, Command::Italic, Command::Shadow, Command::Opacity,
    Command::Brightness, Command::Fill, Command::Font,   Command::Frame,  Command::Color};

} // namespace

QElapsedTimer& ProcessClock() {
  static QElapsedTimer clock = [] {
    QElapsedTimer c;
    c.start();
    return c;
  }();
  return clock;
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), m_Card(new TdtpDocument) {
  m_StartNs = ProcessClock().nsecsElapsed();
  setObjectName("mainWindow");
  setWindowTitle("Kartolino 2.0");
  card::DesignCardDocument(*m_Card);
  BuildCommands();
  BuildLayout();
  m_FormatDialog = new FormatDialog(this);
  m_SettingsDialog = new SettingsDialog(this);
  BuildDialogs();

  // Start-up.
  m_CardFormatIndex = 0;
  card::BuildStartupCard(*m_Card);
  m_Card->SetModified(false);
  m_Card->ClearUndo();
  m_Settings = LoadSettings();
  card::ApplyDesignSettings(*m_Card, m_Settings, false);
  ConnectDocument();
  m_View->SetDocument(m_Card.get());
  m_Card->ResetZoom();
  m_PageList->Model().PageChanged(m_Card->CurrentPage());
}

MainWindow::~MainWindow() {
  // The view lets go of the document before either is destroyed.
  m_View->SetDocument(nullptr);
  m_PageList->SetDocument(nullptr);
}

void MainWindow::BuildCommands() {
  // A command has a menu action and a button action: the button shows its own caption
  // and hint ("Bild" where the menu says "Grafik"); both are enabled and checked alike.
  for (size_t i = 0; i < m_Actions.size(); ++i) {
    const CommandInfo& info = Info(static_cast<Command>(i));
    const Command id = info.Id;
    const auto make = [&](const char* text, bool button) {
      auto* action =
          new QAction(CommandIcon(id, style()), QString::fromUtf8(text ? text : ""), this);
      action->setObjectName(QString(button ? "button%1" : "command%1").arg(i));
      action->setToolTip(info.Hint ? QString::fromUtf8(info.Hint)
                                   : QString::fromUtf8(text ? text : ""));
      action->setIconVisibleInMenu(false);
      action->setCheckable(info.Checkable);
      connect(action, &QAction::triggered, this, [this, id, action] {
        if (action->isCheckable()) SetChecked(id, action->isChecked());
        Run(id);
      });
      return action;
    };
    m_Actions[i] = make(info.MenuText ? info.MenuText : info.Caption, false);
    if (!info.Shortcut.isEmpty()) m_Actions[i]->setShortcut(info.Shortcut);
    m_Buttons[i] = make(info.Caption, true);
  }
}

void MainWindow::SetEnabled(Command id, bool enabled) {
  Action(id)->setEnabled(enabled);
  ButtonAction(id)->setEnabled(enabled);
}

void MainWindow::SetChecked(Command id, bool checked) {
  Action(id)->setChecked(checked);
  ButtonAction(id)->setChecked(checked);
}

void MainWindow::BuildLayout() {
  for (const MenuLayout& layout : MainMenus()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(layout.Title));
    menu->setObjectName(QString::fromUtf8(layout.Title));
    for (Command id : layout.Entries) {
      if (id == Command::Count)
        menu->addSeparator();
      else
        menu->addAction(Action(id));
    }
    if (QString::fromUtf8(layout.Title) == "Bearbeiten")
      connect(menu, &QMenu::aboutToShow, this, &MainWindow::UpdateEditCommands);
  }

  const auto toolbar = [this](const char* name, std::span<const Command> entries, int size) {
    QToolBar* bar = addToolBar(name);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setIconSize(QSize(size - 7, size - 7));
    for (Command id : entries) {
      if (id == Command::Count) {
        bar->addSeparator();
        continue;
      }
      bar->addAction(ButtonAction(id));
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(ButtonAction(id)));
      button->setObjectName(QString("button%1").arg(static_cast<int>(id)));
      if (Info(id).Caption) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
      } else {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFixedSize(size, size);
      }
    }
    return bar;
  };
  m_FirstBar = toolbar("firstToolbar", FirstToolbar(), 39);
  addToolBarBreak();
  m_SecondBar = toolbar("secondToolbar", SecondToolbar(), 28);

  m_Popup = new QMenu(this);
  m_Popup->setObjectName("popupMenu");
  for (Command id : PopupEntries()) m_Popup->addAction(Action(id));
  QMenu* align = m_Popup->addMenu("Ausrichtung");
  for (Command id : AlignmentEntries()) align->addAction(Action(id));
  connect(m_Popup, &QMenu::aboutToShow, this, &MainWindow::UpdateControls);

  auto* central = new QWidget(this);
  auto* grid = new QGridLayout(central);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  m_RulerCorner = new RulerWidget(RulerWidget::Corner, central);
  m_RulerCorner->setObjectName("rulerCorner");
  m_RulerCorner->setToolTip("millimeter");
  m_RulerTop = new RulerWidget(RulerWidget::Horizontal, central);
  m_RulerTop->setObjectName("rulerTop");
  m_RulerLeft = new RulerWidget(RulerWidget::Vertical, central);
  m_RulerLeft->setObjectName("rulerLeft");
  m_View = new DocumentView(central);
  m_View->setObjectName("documentView");
  m_PageList = new PageList(central);
  grid->addWidget(m_RulerCorner, 0, 0);
  grid->addWidget(m_RulerTop, 0, 1);
  grid->addWidget(m_RulerLeft, 1, 0);
  grid->addWidget(m_View, 1, 1);
  grid->addWidget(m_PageList, 0, 2, 2, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);
  setCentralWidget(central);

  m_Status = new QLabel(this);
  m_Status->setObjectName("statusText");
  statusBar()->addWidget(m_Status, 1);
  statusBar()->setSizeGripEnabled(true);
  resize(1180, 820);

  connect(m_View, &DocumentView::popupRequested, this, &MainWindow::ShowPopup);
  connect(m_View, &DocumentView::painted, this, [this] {
    if (m_FirstPaintMs > 0) return;
    m_FirstPaintMs = (ProcessClock().nsecsElapsed() - m_StartNs) / 1e6;
    if (qEnvironmentVariableIsSet("KARTOLINO_TIMINGS"))
      qInfo("first paint of the view: %.1f ms after the window was made, %.1f ms after start",
            m_FirstPaintMs, ProcessClock().nsecsElapsed() / 1e6);
  });
}

void MainWindow::ConnectDocument() {
  TdtpDocument& doc = *m_Card;
  doc.SetRulerTop(m_RulerTop);
  doc.SetRulerLeft(m_RulerLeft);
  doc.SetRulerCorner(m_RulerCorner);
  m_PageList->SetDocument(&doc);
  m_PageList->Model().SetImageSize(QSize(100, 100));
  m_PageList->OnPageSelected = [this] { UpdateControls(); };
  doc.OnSelectionChanged = [this](TdtpDocument*) { UpdateControls(); };
  doc.OnPageChanged = [this](TdtpDocument*, TdtpPage* page) {
    m_PageList->Model().PageChanged(page);
  };
  // Whatever button, the shape under the pointer joins the selection.
  doc.OnMouseDown = [this](TdtpDocument* sender, TMouseButton, TShiftState, int x, int y) {
    TdtpShape* shape = nullptr;
    sender->HitTest({x, y}, shape);
    if (shape) shape->SetSelected(true);
  };
  doc.OnShapeChanged = [this](TdtpDocument*, TdtpShape*) { UpdateEditCommands(); };
  doc.OnShapeListChanged = [this](TdtpDocument*) { UpdateEditCommands(); };
}

QString MainWindow::StatusText() const {
  return m_Status->text();
}

void MainWindow::UpdateEditCommands() {
  Action(Command::Undo)->setEnabled(m_Card->CanUndo());
  Action(Command::Redo)->setEnabled(m_Card->CanRedo());
  const bool editing = m_Card->DragState() == 5;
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
      if (m_Card->DragState() == 5) m_Card->EndEdit(true);
      m_Card->Undo();
      break;
    case Command::Redo:
      if (m_Card->DragState() == 5) m_Card->EndEdit(true);
      m_Card->Redo();
      break;
    case Command::Cut:
    case Command::Copy:
    case Command::Paste: {
      const char16_t key = id == Command::Cut ? 24 : id == Command::Copy ? 3 : 22;
      if (m_Card->DragState() == 5)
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

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (m_Shown) return;
  m_Shown = true;
  UpdateControls();
  m_Card->ZoomToPage();
}

} // namespace kartolino
