#include "app/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "app/card/app_folder.h"
#include "app/card/card_formats.h"
#include "app/card/card_panels.h"
#include "app/ui/dialogs/new_card_dialog.h"
#include "app/ui/dialogs/settings_dialog.h"
#include "app/ui/recovery.h"
#include "app/ui/settings_store.h"
#include "app/ui/status_line.h"
#include "app/ui/view/document_view.h"
#include "app/ui/view/overrun_marks.h"
#include "app/ui/view/page_list.h"
#include "app/ui/view/ruler_widget.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace kartolino {

using namespace dtp;

namespace {

// How much of the window a screen must show for a person to take hold of it there (px).
constexpr int kHoldWidth = 100;
constexpr int kHoldHeight = 40;

bool CanBeTakenHold(const QRect& window) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect shown = screen->availableGeometry().intersected(window);
    if (shown.width() >= kHoldWidth && shown.height() >= kHoldHeight) return true;
  }
  return false;
}

// The window where it was closed last, its toolbars as they were; a place that no screen
// shows enough of (a screen that is gone) leaves the window where the desktop puts it.
void RestorePlacement(QMainWindow& window) {
  const WindowPlacement stored = LoadWindowPlacement();
  if (!stored.Bars.isEmpty()) window.restoreState(stored.Bars);
  if (stored.Normal.isEmpty() || !CanBeTakenHold(stored.Normal)) return;
  window.setGeometry(stored.Normal);
  if (stored.Maximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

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
  card::DesignCardDocument(*m_Card);
  BuildCommands();
  BuildLayout();
  RestorePlacement(*this);
  m_NewCardDialog = new NewCardDialog(this);
  m_SettingsDialog = new SettingsDialog(this);
  BuildDialogs();

  // Start-up.
  m_CardFormat = card::TCardFormatId::A4FoldedToA6Portrait;
  card::BuildStartupCard(*m_Card);
  m_Card->SetModified(false);
  m_Card->ClearUndo();
  m_Settings = LoadSettings();
  KeepSavedState([this] { card::ApplyDesignSettings(*m_Card, m_Settings, false); });
  ConnectDocument();
  UpdateTitle();
  m_View->SetDocument(m_Card.get());
  m_Card->ResetZoom();
  m_PageList->Model().PageChanged(m_Card->CurrentPage());
  m_Recovery = std::make_unique<Recovery>(*this);
}

MainWindow::~MainWindow() {
  // The recovery files go first: a normal end keeps none.
  m_Recovery.reset();
  // The view lets go of the document before either is destroyed.
  m_Card->OnUnsavedChange = nullptr;
  m_View->SetDocument(nullptr);
  m_PageList->SetDocument(nullptr);
}

void MainWindow::BuildLayout() {
  for (const MenuLayout& layout : MainMenus()) {
    // The object name keeps the German title (without its mnemonic) whatever the language.
    const QString name = QString::fromUtf8(layout.Title).remove('&');
    QMenu* menu = menuBar()->addMenu(QCoreApplication::translate("Menu", layout.Title));
    menu->setObjectName(name);
    for (Command id : layout.Entries) {
      if (id == Command::Count)
        menu->addSeparator();
      else
        menu->addAction(Action(id));
      if (id == Command::ChangeFormat) {
        m_RecentMenu = menu->addMenu(tr("&Zuletzt geöffnet"));
        m_RecentMenu->setObjectName("recentMenu");
        connect(m_RecentMenu, &QMenu::aboutToShow, this, &MainWindow::FillRecentMenu);
      }
    }
    if (name == "Bearbeiten")
      connect(menu, &QMenu::aboutToShow, this, &MainWindow::UpdateEditCommands);
  }

  const auto toolbar = [this](const char* name, const QString& title,
                              std::span<const Command> entries, int size) {
    QToolBar* bar = addToolBar(title);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setIconSize(QSize(size - 7, size - 7));
    for (Command id : entries) {
      if (id == Command::Count) {
        bar->addSeparator();
        continue;
      }
      bar->addAction(Action(id));
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(Action(id)));
      button->setObjectName(QString::fromLatin1(Info(id).Name) + "Button");
      // A captioned button shows its caption (the action's icon text), the others a picture.
      if (Info(id).Caption) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
      } else {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFixedSize(size, size);
      }
    }
  };
  toolbar("firstToolbar", tr("Karte und Einfügen"), FirstToolbar(), 39);
  addToolBarBreak();
  toolbar("secondToolbar", tr("Schrift und Effekte"), SecondToolbar(), 28);

  m_Popup = new QMenu(this);
  m_Popup->setObjectName("popupMenu");
  for (Command id : PopupEntries()) {
    if (id == Command::Count)
      m_Popup->addSeparator();
    else
      m_Popup->addAction(Action(id));
  }
  m_Popup->addSeparator();
  QMenu* photo = m_Popup->addMenu(QCoreApplication::translate("Menu", "F&oto im Rahmen"));
  photo->setObjectName("photoMenu");
  for (Command id : PhotoEntries())
    if (id == Command::Count)
      photo->addSeparator();
    else
      photo->addAction(Action(id));
  QMenu* outline = m_Popup->addMenu(tr("Fo&rm"));
  outline->setObjectName("outlineMenu");
  for (Command id : OutlineEntries()) {
    // The outlines show their drawings, unlike the other entries.
    Action(id)->setIconVisibleInMenu(true);
    outline->addAction(Action(id));
  }
  QMenu* align = m_Popup->addMenu(QCoreApplication::translate("Menu", "Ausri&chtung"));
  for (Command id : AlignmentEntries()) align->addAction(Action(id));
  QMenu* order = m_Popup->addMenu(tr("Re&ihenfolge"));
  order->setObjectName("orderMenu");
  for (Command id : OrderEntries()) order->addAction(Action(id));
  connect(m_Popup, &QMenu::aboutToShow, this, &MainWindow::UpdateControls);

  auto* central = new QWidget(this);
  auto* grid = new QGridLayout(central);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  m_RulerCorner = new RulerWidget(RulerWidget::Corner, central);
  m_RulerCorner->setObjectName("rulerCorner");
  m_RulerCorner->setToolTip(tr("Millimeter"));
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
  m_StatusLine = new StatusLine(statusBar(), m_View);
  resize(1180, 820);
  // Picture files dropped on the page, a card dropped anywhere.
  setAcceptDrops(true);

  connect(m_View, &DocumentView::popupRequested, this, &MainWindow::ShowPopup);
  m_View->PaintOverPage = [this](QPainter& painter) {
    PaintFolds(painter);
    PaintOverrunMarks(painter, *m_Card, m_CardFormat);
    PaintGuides(painter);
  };
  m_StatusLine->CardFormat = [this] { return m_CardFormat; };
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
  // The left button selects by the document's own rules (a plain click the one shape,
  // Shift adds or removes). It must not add the shape first: the document would then find
  // it selected already and keep the rest of the selection with it. The right and middle
  // buttons select the shape under the pointer alone unless it is part of the selection,
  // so the popup menu acts on what was clicked.
  doc.OnMouseDown = [](TdtpDocument* sender, TMouseButton button, TShiftState, int x, int y) {
    if (button == mbLeft || sender->DragState() != dsIdle) return;
    TdtpShape* shape = nullptr;
    sender->HitTest({x, y}, shape);
    if (!shape || shape->Selected()) return;
    TUpdateGuard update(*sender);
    sender->ClearSelection();
    shape->SetSelected(true);
    sender->SetFocusShape(shape);
  };
  // A heading edited in place stays on its panel.
  doc.OnGetEditArea = [this](TdtpDocument*, TdtpShape* shape, TFloatRect& area) {
    return card::EditArea(*shape, m_CardFormat, area);
  };
  // A shape moved with the mouse snaps to the guides of its panel and the other shapes.
  doc.OnGuideMove = [this](TdtpDocument*, TFloatPoint delta, bool alt) {
    return GuideMove(delta, alt);
  };
  doc.OnMouseUp = [this](TdtpDocument*, TMouseButton, TShiftState, int, int) {
    if (m_Guides.empty()) return;
    m_Guides.clear();
    m_View->viewport()->update();
  };
  doc.OnShapeEditClosed = [this](TdtpDocument* sender, TdtpShape* shape) {
    m_TextLooks.Edited(*sender, shape);
  };
  doc.OnShapeChanged = [this](TdtpDocument*, TdtpShape*) { UpdateEditCommands(); };
  doc.OnShapeListChanged = [this](TdtpDocument*) { UpdateEditCommands(); };
  doc.OnUnsavedChange = [this](TdtpDocument* sender) {
    setWindowModified(sender->HasUnsavedChanges());
  };
}

QString MainWindow::StatusText() const {
  return m_Status->text();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (m_Shown) return;
  m_Shown = true;
  UpdateControls();
  m_Card->ZoomToPage();
}

} // namespace kartolino
