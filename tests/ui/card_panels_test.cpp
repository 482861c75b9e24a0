// What the window does about a card's panels and texts edited in place: a heading typed
// into stays on its panel; a shape across a fold or past the card's edge is marked on the
// screen (never in print) and named in the status line; in a text block Enter starts a new
// line with the caret on it and Ctrl+Enter ends the edit.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <cmath>

#include "app/card/card_objects.h"
#include "app/card/page_raster.h"
#include "app/ui/main_window.h"
#include "app/ui/status_line.h"
#include "app/ui/view/document_view.h"
#include "app/ui/view/overrun_marks.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/raster/bitmap32.h"
#include "window_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

QWidget* Page(MainWindow& w) {
  return w.View().viewport();
}

template <class S> S* Add(MainWindow& w, std::unique_ptr<S> s) {
  S* raw = s.get();
  w.Card().AddShape(std::move(s));
  return raw;
}

// A point inside the shape's box, (fx, fy) of the way across it.
QPoint Inside(const dtp::TdtpShape& s, float fx, float fy) {
  const dtp::TFloatPoint p = s.LocalToScreen({s.DocWidth() * fx, s.DocHeight() * fy});
  return {int(std::lround(p.X)), int(std::lround(p.Y))};
}

// Pixels of the mark's colour inside `r` of the view's picture.
int MarkPixels(const QImage& shown, const QRect& r) {
  int n = 0;
  for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), shown.height() - 1); ++y)
    for (int x = std::max(r.left(), 0); x <= std::min(r.right(), shown.width() - 1); ++x)
      n += QColor(shown.pixel(x, y)) == OverrunMarkColor();
  return n;
}

// Types `text` into the widget key by key, umlauts as a German keyboard gives them.
void Type(QWidget* on, const QString& text) {
  for (const QChar c : text) {
    const int key = c == QChar(u'ö') ? int(Qt::Key_Odiaeresis) : int(c.toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(on, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(on, &release);
  }
}

QRect ScreenBox(dtp::TdtpShape& s) {
  const dtp::TRect r = s.GetScreenRect();
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

dtp::TFloatPoint BoxCentre(const dtp::TdtpShape& s) {
  const dtp::TFloatRect b = s.GetBoundingBox(false);
  return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
}

// A heading as the card's templates make it: a straight outline text, centred.
std::unique_ptr<dtp::TdtpCurvedText> Heading(const char16_t* text, float height) {
  auto s = std::make_unique<dtp::TdtpCurvedText>();
  s->SetFontName("Liberation Sans");
  s->SetFontHeight(height);
  s->SetAlignment(2);
  s->SetText(text);
  AddTextOrVectorEffects(*s, true, false);
  return s;
}

} // namespace

class CardPanelsTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;

private slots:
  void initTestCase() { ResetSettings(); }
  void init() { ResetSettings(); }

  // The front of the start-up card is one 105 × 148 mm panel. Typing a long name into its
  // heading keeps the heading's middle where it was and shrinks the letters, all alike,
  // until the heading fits the panel.
  void headingTypedIntoStaysOnItsPanel() {
    auto w = ActiveWindow();
    dtp::TdtpDocument& card = w->Card();
    QCOMPARE(card.CurrentPage()->DocWidth(), 105.0f);
    auto* heading = Add(*w, Heading(u"Alles Gute", 12));
    heading->CentreAt(52.5f, 30);
    const dtp::TFloatPoint centre = BoxCentre(*heading);
    const float font = heading->GetFontHeight();
    // The typed text as wide as it would be at the heading's size.
    auto* twin = Add(*w, Heading(u"Lass dich feiern, Jördis!", 12));
    const float twinRatio = twin->DocWidth() / twin->DocHeight();
    QVERIFY(twin->DocWidth() > 105);
    card.DeleteShape(card.ShapeCount() - 1);

    const QPoint at = Inside(*heading, 0.5f, 0.5f);
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Page(*w), Qt::LeftButton, {}, at);
    QCOMPARE(card.DragState(), dtp::dsEditing);
    Type(&w->View(), QString::fromUtf8("Lass dich feiern, Jördis!"));
    QCOMPARE(QString::fromStdU16String(heading->Text()), QString("Lass dich feiern, Jördis!"));
    const auto onItsPanel = [&](const char* when) {
      const dtp::TFloatRect box = heading->GetBoundingBox(false);
      QVERIFY2(box.Left >= -0.01f && box.Right <= 105.01f && box.Top >= 0 && box.Bottom <= 148,
               qPrintable(QString("%1: %2 … %3 mm").arg(when).arg(box.Left).arg(box.Right)));
      QVERIFY2(std::abs(BoxCentre(*heading).X - centre.X) < 0.05f, when);
      QVERIFY2(std::abs(BoxCentre(*heading).Y - centre.Y) < 0.05f, when);
      QVERIFY2(heading->GetFontHeight() < font * 0.9f, when);
      // Shrunk as a whole: the line keeps the proportions it has at full size.
      const float ratio = heading->DocWidth() / heading->DocHeight();
      QVERIFY2(std::abs(ratio / twinRatio - 1) < 0.02f,
               qPrintable(QString("%1: %2 against %3").arg(when).arg(ratio).arg(twinRatio)));
    };
    onItsPanel("while typing");
    QTest::keyClick(&w->View(), Qt::Key_Return);
    QVERIFY(card.DragState() != dtp::dsEditing);
    onItsPanel("once kept");
    // Nothing of it is marked: it keeps to the panel.
    const QImage shown = Page(*w)->grab().toImage();
    QCOMPARE(MarkPixels(shown, ScreenBox(*heading)), 0);
  }

  // Where a shape stands on the card's pages, what the view shows of it and what the
  // status line says while it is selected.
  void overrunningShapesAreMarkedOnScreen_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QRectF>("box"); // mm on the page
    QTest::addColumn<QString>("hint");
    // The start-up card: the front 105 mm wide, the inside 210 mm folded at 105 mm.
    QTest::newRow("across the fold")
        << 1 << QRectF(90, 40, 40, 30) << QString("Dieses Objekt ragt über den Falz.");
    QTest::newRow("past the card's edge")
        << 0 << QRectF(-1.6, 40, 40, 30) << QString("Dieses Objekt ragt über den Kartenrand.");
    QTest::newRow("past the edge and across the fold")
        << 1 << QRectF(100, 40, 115, 30) << QString("Dieses Objekt ragt über den Kartenrand.");
    QTest::newRow("on its panel") << 1 << QRectF(20, 40, 40, 30) << QString();
  }
  void overrunningShapesAreMarkedOnScreen() {
    QFETCH(int, page);
    QFETCH(QRectF, box);
    QFETCH(QString, hint);
    auto w = ActiveWindow();
    dtp::TdtpDocument& card = w->Card();
    card.SetCurrentPageIndex(page);
    card.ZoomToPage();
    auto* shape = Add(*w, dtp::card::MakeVectorShape(dtp::card::TVectorKind::Rectangle));
    shape->SetBounds(box.x(), box.y(), box.width(), box.height());
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Inside(*shape, 0.5f, 0.5f));
    QCOMPARE(card.SelectedCount(), 1);
    QTRY_COMPARE(Child<QLabel>(w.get(), "statusHint")->text(), hint);

    const QImage shown = Page(*w)->grab().toImage();
    const int marked = MarkPixels(shown, ScreenBox(*shape));
    QVERIFY2(hint.isEmpty() ? marked == 0 : marked > 50, qPrintable(QString::number(marked)));
    // Nowhere else on the view.
    QCOMPARE(MarkPixels(shown, shown.rect()), marked);

    // The printed page shows the shape and no mark.
    dtp::TBitmap32 printed;
    const float dpm = 4;
    dtp::card::RenderPageAsPrinted(*card.CurrentPage(), dpm, printed);
    const QImage paper(reinterpret_cast<const uchar*>(printed.Bits()), printed.Width(),
                       printed.Height(), printed.Width() * 4, QImage::Format_RGB32);
    QCOMPARE(MarkPixels(paper, paper.rect()), 0);
    const QPoint inked(int((box.x() + 1) * dpm), int((box.y() + box.height() / 2) * dpm));
    QVERIFY(QColor(paper.pixel(std::max(inked.x(), 0), inked.y())) != QColor(Qt::white));

    // Moved onto its panel, it loses its mark and the status line's warning.
    if (hint.isEmpty()) return;
    shape->SetBounds(10, 10, 40, 30);
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Inside(*shape, 0.5f, 0.5f));
    QTRY_COMPARE(Child<QLabel>(w.get(), "statusHint")->text(), QString());
    QTRY_COMPARE(MarkPixels(Page(*w)->grab().toImage(), Page(*w)->rect()), 0);
  }

  // A rectangle nudged with the arrow keys across the fold: the status line says so as
  // soon as it got there.
  void nudgedAcrossTheFoldTheStatusLineWarns() {
    auto w = ActiveWindow();
    dtp::TdtpDocument& card = w->Card();
    card.SetCurrentPageIndex(1);
    auto* shape = Add(*w, dtp::card::MakeVectorShape(dtp::card::TVectorKind::Rectangle));
    shape->SetBounds(62, 40, 40, 30); // 2 mm short of the fold
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, Inside(*shape, 0.5f, 0.5f));
    QTRY_COMPARE(Child<QLabel>(w.get(), "statusHint")->text(), QString());
    QTest::keyClick(&w->View(), Qt::Key_Right, Qt::ShiftModifier);
    QTRY_COMPARE(Child<QLabel>(w.get(), "statusHint")->text(),
                 QString("Dieses Objekt ragt über den Falz."));
  }

  // In a text block Enter breaks the line and the edit goes on, the caret at the start of
  // the new line; Ctrl+Enter ends the edit and keeps the text. The status line says so.
  void textBlockEnterAndCtrlEnter() {
    auto w = ActiveWindow();
    dtp::TdtpDocument& card = w->Card();
    dtp::card::TTextBlockOptions options;
    options.Lines = {u"Liebe Anna,"};
    options.Style.FontName = "Liberation Sans";
    options.Style.Points = 24;
    auto made = dtp::card::MakeTextBlock(options);
    auto* block = dynamic_cast<dtp::TdtpMemoShape*>(made.get());
    QVERIFY(block);
    card.AddShape(std::move(made));
    block->SetPosition(15, 30);
    const QPoint at = Inside(*block, 0.3f, 0.5f);
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Page(*w), Qt::LeftButton, {}, at);
    QCOMPARE(card.DragState(), dtp::dsEditing);
    QTRY_COMPARE(Child<QLabel>(w.get(), "statusHint")->text(),
                 QString("Text bearbeiten: Eingabe beginnt eine neue Zeile, Strg+Eingabe oder "
                         "ein Klick daneben übernimmt, Esc verwirft die Änderung"));

    QTest::keyClick(&w->View(), Qt::Key_End);
    QTest::keyClick(&w->View(), Qt::Key_Return);
    QCOMPARE(QString::fromStdU16String(block->Text()), QString("Liebe Anna,\r\n"));
    QCOMPARE(card.DragState(), dtp::dsEditing);
    // The caret stands at the start of the new line, and is drawn there.
    const dtp::TRect r = block->CaretRect();
    const QRect caret(r.Left, r.Top, r.Width(), r.Height());
    const dtp::TFloatPoint lineStart = block->LocalToScreen({0, block->LineHeight()});
    QVERIFY2(std::abs(caret.center().x() - lineStart.X) <= 3 &&
                 std::abs(caret.top() - lineStart.Y) <= 3,
             qPrintable(QString("caret at %1,%2; the line starts at %3,%4")
                            .arg(caret.x())
                            .arg(caret.y())
                            .arg(lineStart.X)
                            .arg(lineStart.Y)));
    const auto drawn = [&] {
      const QImage shown = Page(*w)->grab().toImage();
      int navy = 0;
      for (int y = caret.top(); y <= caret.bottom(); ++y)
        for (int x = caret.left(); x <= caret.right(); ++x)
          navy += shown.rect().contains(x, y) && QColor(shown.pixel(x, y)) == QColor(0, 0, 128);
      return navy > caret.height();
    };
    QTRY_VERIFY(drawn());

    QTest::keyClicks(&w->View(), "alles Gute");
    QTest::keyClick(&w->View(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(card.DragState() != dtp::dsEditing);
    QCOMPARE(QString::fromStdU16String(block->Text()), QString("Liebe Anna,\r\nalles Gute"));
    QTRY_COMPARE(Child<QLabel>(w.get(), "statusHint")->text(), QString());
  }
};

QTEST_MAIN(CardPanelsTest)
#include "card_panels_test.moc"
