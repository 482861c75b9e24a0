// Placing by hand: a shape dragged near the middle of its panel snaps onto it, with a thin
// guide line on the screen while it does (never in what is printed), and Alt drags freely;
// "Auf Seite zentrieren" puts the selection in the middle of its panel as one undo step; the
// folds are drawn faintly over the page; a new text takes the look of the card's texts, and
// a verse from the book arrives in it, centred on its panel, chosen from the card's occasion.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cmath>

#include "app/card/app_folder.h"
#include "app/card/card_objects.h"
#include "app/card/card_panels.h"
#include "app/card/page_raster.h"
#include "app/ui/dialogs/greeting_dialog.h"
#include "app/ui/dialogs/text_block_dialog.h"
#include "app/ui/dialogs/text_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/view/document_view.h"
#include "app/ui/widgets/color_box.h"
#include "app/ui/widgets/font_box.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/raster/bitmap32.h"
#include "ui_support.h"
#include "window_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

QWidget* Page(MainWindow& w) {
  return w.View().viewport();
}

dtp::TFloatPoint BoxMiddle(const dtp::TdtpShape& s) {
  const dtp::TFloatRect b = s.GetBoundingBox(false);
  return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
}

// A page point (mm) in the view's pixels.
QPoint OnScreen(MainWindow& w, dtp::TFloatPoint p) {
  const dtp::TdtpPage* page = w.Card().CurrentPage();
  const dtp::TFloatPoint s = w.Card().DocToScreen({page->DocLeft() + p.X, page->DocTop() + p.Y});
  return {int(std::lround(s.X)), int(std::lround(s.Y))};
}

dtp::TdtpShape* Rectangle(MainWindow& w, float x, float y, float width, float height) {
  auto s = dtp::card::MakeVectorShape(dtp::card::TVectorKind::Rectangle);
  s->SetBounds(x, y, width, height);
  dtp::TdtpShape* raw = s.get();
  w.Card().AddShape(std::move(s));
  w.Card().ClearSelection();
  return raw;
}

void Move(QWidget* on, QPoint to, Qt::KeyboardModifiers modifiers) {
  QMouseEvent move(QEvent::MouseMove, to, on->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   modifiers);
  QApplication::sendEvent(on, &move);
  QApplication::processEvents();
}

// Presses at `from` and moves in a few steps to `to`, the button held, as a hand would.
void PressAndMove(QWidget* on, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
  QTest::mouseMove(on, from);
  QTest::mousePress(on, Qt::LeftButton, modifiers, from);
  for (int i = 1; i <= 6; ++i) Move(on, from + (to - from) * i / 6, modifiers);
}

// Pixels of `colour` in the column of the picture around `x` (a pixel either side: where a
// line between pixels is drawn is the painter's choice) that has most.
int ColumnPixels(const QImage& shown, int x, const QColor& colour) {
  int most = 0;
  for (int c = x - 1; c <= x + 1; ++c) {
    int n = 0;
    for (int y = 0; y < shown.height(); ++y) n += QColor(shown.pixel(c, y)) == colour;
    most = std::max(most, n);
  }
  return most;
}

int PrintedPixels(dtp::TdtpPage& page, const QColor& colour) {
  dtp::TBitmap32 printed;
  dtp::card::RenderPageAsPrinted(page, 4, printed);
  const uint32_t argb = colour.rgb() & 0xFFFFFF;
  int n = 0;
  for (int y = 0; y < printed.Height(); ++y)
    for (int x = 0; x < printed.Width(); ++x) n += (printed.ScanLine(y)[x] & 0xFFFFFF) == argb;
  return n;
}

void SaveShot(const QImage& image, const char* name) {
  const QByteArray folder = qgetenv("KARTOLINO_SHOTS");
  if (!folder.isEmpty()) image.save(QString::fromUtf8(folder) + "/" + name);
}

QString Plain(QString menuText) {
  return menuText.remove('&');
}

} // namespace

class PlacingByHandTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;

private slots:
  void initTestCase() { ResetSettings(); }
  void init() { ResetSettings(); }

  // The front of the start-up card is one 105 × 148 mm panel, its middle at (52.5, 74). A
  // rectangle dragged so that its middle ends 1 mm left of and above it lands on it; with Alt
  // held it ends where the pointer says (Alt also switching the grid, as it always has).
  void dragNearThePanelsMiddleSnapsOntoIt_data() {
    QTest::addColumn<bool>("alt");
    QTest::newRow("snaps") << false;
    QTest::newRow("Alt drags freely") << true;
  }
  void dragNearThePanelsMiddleSnapsOntoIt() {
    QFETCH(bool, alt);
    auto w = ActiveWindow();
    dtp::TdtpDocument& card = w->Card();
    QCOMPARE(card.CurrentPage()->DocWidth(), 105.0f);
    dtp::TdtpShape* box = Rectangle(*w, 10, 20, 20, 10);
    card.ClearUndo();
    const dtp::TFloatPoint from = BoxMiddle(*box);
    const QPoint start = OnScreen(*w, from);
    const QPoint end = start + (OnScreen(*w, {51.5f, 73}) - OnScreen(*w, from));
    const Qt::KeyboardModifiers modifiers = alt ? Qt::AltModifier : Qt::NoModifier;
    PressAndMove(Page(*w), start, end, modifiers);
    QCOMPARE(card.DragState(), dtp::dsMoving);
    QTest::mouseRelease(Page(*w), Qt::LeftButton, modifiers, end);
    const dtp::TFloatPoint to = BoxMiddle(*box);
    if (alt) {
      // Where the pointer went, within a pixel or the grid's step.
      const float reach = 1 / card.ScreenDpm() + card.CurrentPage()->GridSize() / 2;
      QVERIFY2(std::abs(to.X - 51.5f) <= reach && std::abs(to.Y - 73) <= reach,
               qPrintable(QString("%1, %2").arg(to.X).arg(to.Y)));
      QVERIFY(std::abs(to.X - 52.5f) > 0.4f || std::abs(to.Y - 74) > 0.4f);
    } else {
      QVERIFY2(std::abs(to.X - 52.5f) < 1e-3f && std::abs(to.Y - 74) < 1e-3f,
               qPrintable(QString("%1, %2").arg(to.X).arg(to.Y)));
    }
    // One step takes the move back.
    card.Undo();
    QCOMPARE(BoxMiddle(*box).X, from.X);
    QCOMPARE(BoxMiddle(*box).Y, from.Y);
  }

  // While it snaps, a thin line shows the middle it snapped to; it goes with the release, and
  // what is printed never has it, not even during the drag.
  void guideLinesShowOnTheScreenOnly() {
    auto w = ActiveWindow();
    dtp::TdtpDocument& card = w->Card();
    dtp::TdtpShape* box = Rectangle(*w, 10, 20, 20, 10);
    // Another shape: its edge is a guide too.
    Rectangle(*w, 60, 100, 30, 20);
    const QPoint start = OnScreen(*w, BoxMiddle(*box));
    const QPoint end = start + (OnScreen(*w, {52.2f, 50}) - OnScreen(*w, BoxMiddle(*box)));
    PressAndMove(Page(*w), start, end, Qt::NoModifier);
    QCOMPARE(card.DragState(), dtp::dsMoving);
    const int column = OnScreen(*w, {52.5f, 0}).x();
    const QImage dragging = Page(*w)->grab().toImage();
    SaveShot(w->grab().toImage(), "guides-drag.png");
    QVERIFY2(ColumnPixels(dragging, column, MainWindow::GuideColor()) > 100,
             "no guide line at the panel's middle");
    QCOMPARE(PrintedPixels(*card.CurrentPage(), MainWindow::GuideColor()), 0);
    QTest::mouseRelease(Page(*w), Qt::LeftButton, Qt::NoModifier, end);
    QApplication::processEvents();
    const QImage after = Page(*w)->grab().toImage();
    QCOMPARE(ColumnPixels(after, column, MainWindow::GuideColor()), 0);
    QCOMPARE(BoxMiddle(*box).X, 52.5f);
  }

  // A move given up with Esc takes its guide line along.
  void guideLinesGoWithAMoveGivenUp() {
    auto w = ActiveWindow();
    dtp::TdtpShape* box = Rectangle(*w, 10, 20, 20, 10);
    const dtp::TFloatPoint from = BoxMiddle(*box);
    const QPoint start = OnScreen(*w, from);
    PressAndMove(Page(*w), start, start + (OnScreen(*w, {52.2f, 50}) - start), Qt::NoModifier);
    QCOMPARE(w->Card().DragState(), dtp::dsMoving);
    const int column = OnScreen(*w, {52.5f, 0}).x();
    // What the screen shows (not a fresh paint of the view), in the view's pixels.
    const auto onScreen = [&] {
      QApplication::processEvents();
      const QPoint at = Page(*w)->mapTo(w.get(), QPoint(0, 0));
      return w->screen()
          ->grabWindow(w->winId(), at.x(), at.y(), Page(*w)->width(), Page(*w)->height())
          .toImage();
    };
    QVERIFY(ColumnPixels(onScreen(), column, MainWindow::GuideColor()) > 100);
    QTest::keyClick(&w->View(), Qt::Key_Escape);
    QVERIFY(w->Card().DragState() != dtp::dsMoving);
    const QImage after = onScreen();
    QCOMPARE(ColumnPixels(after, column, MainWindow::GuideColor()), 0);
    QCOMPARE(BoxMiddle(*box).X, from.X);
  }

  // "Auf Seite zentrieren" in "Ausrichtung" (its mnemonic the menu's only one of its letter)
  // puts the selection in the middle of the panel it is on: inside the start-up card the
  // right half, 105 … 210 mm.
  void centreOnPageCentresOnThePanel() {
    auto w = ActiveWindow();
    dtp::TdtpDocument& card = w->Card();
    QAction* centre = w->Action(Command::CentreOnPage);
    QMenu* menu = nullptr;
    for (QAction* entry : w->menuBar()->actions())
      if (entry->menu() && entry->menu()->actions().contains(centre)) menu = entry->menu();
    QVERIFY(menu);
    QCOMPARE(Plain(menu->title()), QString("Ausrichtung"));
    QCOMPARE(Plain(centre->text()), QString("Auf Seite zentrieren"));
    QList<QChar> keys;
    for (QAction* entry : menu->actions()) {
      const qsizetype amp = entry->text().indexOf('&');
      if (amp >= 0 && amp + 1 < entry->text().size()) keys << entry->text()[amp + 1].toLower();
    }
    const qsizetype own = centre->text().indexOf('&');
    QVERIFY(own >= 0);
    QCOMPARE(keys.count(centre->text()[own + 1].toLower()), 1);

    card.SetCurrentPageIndex(1);
    QCOMPARE(card.CurrentPage()->DocWidth(), 210.0f);
    dtp::TdtpShape* box = Rectangle(*w, 120, 20, 20, 10);
    box->SetSelected(true);
    card.ClearUndo();
    QVERIFY(centre->isEnabled());
    centre->trigger();
    QCOMPARE(BoxMiddle(*box).X, 157.5f);
    QCOMPARE(BoxMiddle(*box).Y, 74.0f);
    w->Action(Command::Undo)->trigger();
    QCOMPARE(box->DocLeft(), 120.0f);
    QCOMPARE(box->DocTop(), 20.0f);
    QVERIFY(!card.CanUndo());
  }

  // The inside of the start-up card is folded at 105 mm: a faint dashed line there on the
  // screen, to be seen on light and dark paper alike, and none in print.
  void foldsShowFaintlyOnTheScreenOnly_data() {
    QTest::addColumn<QColor>("paper");
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("grey") << QColor(128, 128, 128);
    QTest::newRow("dark blue") << QColor(20, 30, 70);
  }
  void foldsShowFaintlyOnTheScreenOnly() {
    QFETCH(QColor, paper);
    auto w = ActiveWindow();
    w->Card().SetCurrentPageIndex(1);
    dtp::TdtpPage& page = *w->Card().CurrentPage();
    page.SetPageColor(dtp::TColor(paper.red() | paper.green() << 8 | paper.blue() << 16));
    w->View().viewport()->update();
    QApplication::processEvents();
    const QImage shown = Page(*w)->grab().toImage();
    SaveShot(w->grab().toImage(), qPrintable("folds-" + paper.name().mid(1) + ".png"));
    const int x = OnScreen(*w, {105, 0}).x();
    const int top = OnScreen(*w, {105, 0}).y(), bottom = OnScreen(*w, {105, 148}).y();
    // Rows where the fold stands out from the paper beside it: on light paper its dark dashes,
    // on dark paper the light line between them.
    int marked = 0;
    for (int y = top + 2; y < bottom - 2; ++y) {
      const int fold = std::max({QColor(shown.pixel(x - 1, y)).lightness(),
                                 QColor(shown.pixel(x, y)).lightness(),
                                 QColor(shown.pixel(x + 1, y)).lightness()}),
                low = std::min({QColor(shown.pixel(x - 1, y)).lightness(),
                                QColor(shown.pixel(x, y)).lightness(),
                                QColor(shown.pixel(x + 1, y)).lightness()});
      const int beside = QColor(shown.pixel(x + 6, y)).lightness();
      marked += std::max(std::abs(fold - beside), std::abs(low - beside)) >= 40;
    }
    const int rows = bottom - top - 4;
    QVERIFY2(marked > rows / 3, qPrintable(QString("%1 of %2").arg(marked).arg(rows)));
    dtp::TBitmap32 printed;
    dtp::card::RenderPageAsPrinted(page, 4, printed);
    const uint32_t plain = printed.ScanLine(printed.Height() / 2)[105 * 4 + 8] & 0xFFFFFF;
    int differing = 0;
    for (int y = 0; y < printed.Height(); ++y)
      for (int dx = -2; dx <= 2; ++dx)
        differing += (printed.ScanLine(y)[105 * 4 + dx] & 0xFFFFFF) != plain;
    QCOMPARE(differing, 0);
  }

  // A text typed into on the page is the one the next new text there matches; the other
  // pages keep to the card's own look.
  void newTextMatchesTheTextLastEdited() {
    auto w = ActiveWindow();
    dtp::TdtpDocument& card = w->Card();
    auto heading = CurvedText();
    heading->SetFontName("DejaVu Serif");
    heading->SetFontColor(0x2040C0);
    heading->SetItalic(true);
    heading->SetText(u"Hallo");
    dtp::TdtpShape* edited = heading.get();
    card.AddShape(Placed(std::move(heading), 20, 30));
    // The page's longest text, which a new text would match before any was edited.
    auto longer = CurvedText();
    longer->SetFontName("Liberation Sans");
    longer->SetText(u"Herzlichen Glückwunsch");
    card.AddShape(Placed(std::move(longer), 10, 90));
    card.ClearSelection();
    const QPoint at = Centre(*edited);
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Page(*w), Qt::LeftButton, {}, at);
    QCOMPARE(card.DragState(), dtp::dsEditing);
    QTest::keyClick(&w->View(), Qt::Key_A);
    QTest::keyClick(&w->View(), Qt::Key_Return);
    QVERIFY(card.DragState() != dtp::dsEditing);

    const auto dialogLook = [&] {
      QString font;
      dtp::TColor colour = 0;
      bool italic = false;
      WhenModal<TextDialog>([&](TextDialog* d) {
        font = Child<FontBox>(d, "fontBox")->Family();
        colour = Child<ColorBox>(d, "colorBox")->Color();
        italic = Child<QCheckBox>(d, "italicBox")->isChecked();
        d->reject();
      });
      w->Action(Command::InsertText)->trigger();
      return QString("%1 %2 %3").arg(font).arg(colour, 6, 16, QChar('0')).arg(italic);
    };
    QCOMPARE(dialogLook(), QString("DejaVu Serif 2040c0 1"));
    // The inside has no text, nor has the card a text block: the plain look there.
    card.SetCurrentPageIndex(1);
    QVERIFY(!dialogLook().startsWith("DejaVu Serif"));
  }

  // A card from a template: "Mehrzeiligen Text einfügen" starts with the look of its verse,
  // the book with the template's occasion; the verse chosen arrives centred, in the middle
  // of the panel it is put on.
  void verseArrivesInTheCardsLook() {
    auto w = ActiveWindow();
    const QString folder = QString::fromStdString(dtp::card::AppFolder()) + "vorlagen/";
    QVERIFY(w->OpenTemplate(folder + "hochzeit-ringe.wqx", "Goldene Ringe"));
    dtp::TdtpDocument& card = w->Card();
    // The inside: two panels side by side.
    card.SetCurrentPageIndex(1);
    const dtp::TdtpPage& inside = *card.CurrentPage();
    QVERIFY(inside.DocWidth() > inside.DocHeight());
    QString font, occasion, align;
    dtp::TColor colour = 0;
    WhenModal<GreetingDialog>([&](GreetingDialog* d) {
      occasion = Child<QComboBox>(d, "occasionList")->currentText();
      QListWidget* list = Child<QListWidget>(d, "greetingList");
      QVERIFY(list->count() > 0);
      list->setCurrentRow(0);
      QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
    });
    WhenModal<TextBlockDialog>([&](TextBlockDialog* d) {
      font = Child<FontBox>(d, "fontBox")->Family();
      colour = Child<ColorBox>(d, "colorBox")->Color();
      QTest::mouseClick(Child<QPushButton>(d, "greetingButton"), Qt::LeftButton);
      align = Child<QComboBox>(d, "alignmentList")->currentText();
      QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
    });
    w->Action(Command::InsertTextBlock)->trigger();
    QCOMPARE(occasion, QString("Hochzeit"));
    QCOMPARE(font, QString("Liberation Serif"));
    QCOMPARE(colour, dtp::TColor(0x124A6B));
    QCOMPARE(align, QString("zentriert"));
    // Put at the left of the right panel, it goes to the panel's middle.
    const std::optional<dtp::TFloatRect> right = dtp::card::PanelAt(
        w->CardFormat(), inside.DocWidth(), inside.DocHeight(), {inside.DocWidth() - 1, 30});
    QVERIFY(right && right->Left > 0);
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, OnScreen(*w, {right->Left + 8, 30}));
    auto* verse = dynamic_cast<dtp::TdtpTextBaseShape*>(card.Shapes(card.ShapeCount() - 1));
    QVERIFY(verse);
    QCOMPARE(verse->Alignment(), uint8_t(2));
    QCOMPARE(QString::fromStdString(verse->GetFontName()), QString("Liberation Serif"));
    QVERIFY(verse->IsItalic());
    QCOMPARE(verse->GetFontColor(), dtp::TColor(0x124A6B));
    QVERIFY2(std::abs(BoxMiddle(*verse).X - (right->Left + right->Right) / 2) < 0.01f,
             qPrintable(QString::number(BoxMiddle(*verse).X)));
    // A rectangle drawn next stays where it is drawn.
    w->Action(Command::InsertRectangle)->trigger();
    Drag(Page(*w), OnScreen(*w, {right->Left + 5, 150}), OnScreen(*w, {right->Left + 25, 170}));
    dtp::TdtpShape* box = card.Shapes(card.ShapeCount() - 1);
    QVERIFY(box != verse);
    QVERIFY2(std::abs(box->DocLeft() - (right->Left + 5)) < 1,
             qPrintable(QString::number(box->DocLeft())));
  }
};

QTEST_MAIN(PlacingByHandTest)
#include "placing_by_hand_test.moc"
