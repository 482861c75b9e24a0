// "Kartenformat ändern …" through the window: the format dialog preset with the card's
// format, pages named alike keep their shapes (carried with their panels, and back again),
// one undo step (the status line and the companion file follow undo and redo), and the
// fold of a page spanning two panels drawn over the view as a dashed line that is not part
// of the card.
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/card/card_format_file.h"
#include "app/card/card_formats.h"
#include "app/ui/dialogs/new_card_dialog.h"
#include "app/ui/view/document_view.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"
#include "engine/model/page.h"
#include "ui_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

// "name w×h [shapes]" of every page.
QString Describe(dtp::TdtpDocument& doc) {
  QStringList pages;
  for (int i = 0; i < doc.PageCount(); ++i) {
    dtp::TdtpPage& p = *doc.Pages(i);
    pages << QString("%1 %2x%3 [%4]")
                 .arg(QString::fromStdString(p.Name()))
                 .arg(p.DocWidth())
                 .arg(p.DocHeight())
                 .arg(p.ShapeCount());
  }
  return pages.join("; ");
}

// Runs the command, sees the dialog preset with the card's format, picks `row`, OK.
int ChangeFormat(MainWindow& w, int row) {
  int preset = -1;
  WhenModal<NewCardDialog>([&preset, row](NewCardDialog* d) {
    preset = Child<QComboBox>(d, "formatList")->currentIndex();
    if (d->windowTitle() != "Kartenformat ändern")
      qWarning("title %s", qPrintable(d->windowTitle()));
    Child<QComboBox>(d, "formatList")->setCurrentIndex(row);
    Child<QPushButton>(d, "okButton")->click();
  });
  w.Action(Command::ChangeFormat)->trigger();
  return preset;
}

// Dark pixels along a column (or row) of the view's picture.
int DarkAlong(const QImage& image, int at, bool vertical, int from, int to) {
  int dark = 0;
  for (int i = from; i < to; ++i) {
    const QColor c = vertical ? image.pixelColor(at, i) : image.pixelColor(i, at);
    if (qGray(c.rgb()) < 160) ++dark;
  }
  return dark;
}

} // namespace

class FormatChangeTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Dir;

private slots:
  void init() { ResetSettings(); }

  void formatChangesBothWays_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("pages");
    // How much the front's design grows or shrinks: as much as lets it fit the new front.
    QTest::addColumn<float>("frontScale");
    QTest::newRow("A6 to twice folded") << 0 << 4
                                        << "Vorderseite 99x210 [1]; Innenseite 297x210 [2]; "
                                           "Klappseite 99x210 [0]; Rückseite 99x210 [3]"
                                        << 99.f / 105;
    QTest::newRow("twice folded to A6") << 4 << 0
                                        << "Vorderseite 105x148 [1]; Innenseite 210x148 [2]; "
                                           "Rückseite 105x148 [4]; Klappseite 99x210 [3]"
                                        << 148.f / 210;
    QTest::newRow("A6 to postcard") << 0 << 8
                                    << "Vorderseite 148x105 [1]; Innenseite 210x148 [2]; "
                                       "Rückseite 105x148 [3]"
                                    << 105.f / 148;
  }

  void formatChangesBothWays() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, pages);
    QFETCH(float, frontScale);
    auto w = ShownWindow();
    RunNewCard(*w, from);
    dtp::TdtpDocument& card = w->Card();
    for (int i = 0; i < card.PageCount(); ++i) {
      card.SetCurrentPageIndex(i);
      for (int k = 0; k <= i; ++k) card.AddShape(Circle(false, 12, 34));
    }
    card.SetCurrentPageIndex(0);
    const QString file = m_Dir.filePath(QString("karte-%1-%2.wqx").arg(from).arg(to));
    QVERIFY(w->SaveCardAs(file));
    const QString before = Describe(card);
    const QString fromText = w->StatusText();
    const dtp::TdtpShape& was = *card.Pages(0)->Shapes(0);
    const float width = was.DocWidth();
    const QPointF centre(was.DocLeft() + width / 2, was.DocTop() + was.DocHeight() / 2);
    const QSizeF fromSize(card.Pages(0)->DocWidth(), card.Pages(0)->DocHeight());

    QCOMPARE(ChangeFormat(*w, to), from);
    QCOMPARE(Describe(card), pages);
    QCOMPARE(w->CardFormat(), FormatOfRow(to));
    QCOMPARE(w->StatusText(), QString::fromUtf8(dtp::card::CardFormat(FormatOfRow(to)).Text));
    // The front's circle is carried with the front: scaled, and as far from the middle.
    const dtp::TdtpPage& front = *card.Pages(0);
    const dtp::TdtpShape& circle = *front.Shapes(0);
    QCOMPARE(circle.DocWidth(), width * frontScale);
    QVERIFY(qAbs(circle.DocLeft() + circle.DocWidth() / 2 - front.DocWidth() / 2 -
                 frontScale * (centre.x() - fromSize.width() / 2)) < 1e-3);
    QVERIFY(qAbs(circle.DocTop() + circle.DocHeight() / 2 - front.DocHeight() / 2 -
                 frontScale * (centre.y() - fromSize.height() / 2)) < 1e-3);
    QVERIFY(w->CloseNeedsQuestion());

    // One step back, one step forward.
    w->Action(Command::Undo)->trigger();
    QCOMPARE(Describe(card), before);
    QCOMPARE(w->CardFormat(), FormatOfRow(from));
    QCOMPARE(w->StatusText(), fromText);
    QVERIFY(!w->CloseNeedsQuestion());
    w->Action(Command::Redo)->trigger();
    QCOMPARE(Describe(card), pages);
    QCOMPARE(w->CardFormat(), FormatOfRow(to));

    // Changing back gives every shape back where it was; then forward again.
    QCOMPARE(ChangeFormat(*w, from), to);
    for (int i = 0; i < card.PageCount(); ++i)
      for (int k = 0; k < card.Pages(i)->ShapeCount(); ++k) {
        QCOMPARE(card.Pages(i)->Shapes(k)->DocLeft(), 12.0f);
        QCOMPARE(card.Pages(i)->Shapes(k)->DocTop(), 34.0f);
      }
    QCOMPARE(ChangeFormat(*w, to), from);
    QCOMPARE(Describe(card), pages);

    // Saved and opened again, the card is of the new format.
    QVERIFY(w->SaveCardAs(file));
    QCOMPARE(dtp::card::ReadCardFormatIndex(QFile::encodeName(file).toStdString()), to);
    auto again = ShownWindow();
    QVERIFY(again->OpenCard(file));
    QCOMPARE(again->CardFormat(), FormatOfRow(to));
    QCOMPARE(Describe(again->Card()), pages);
  }

  // The card's own format, or "Abbruch", changes nothing.
  void sameFormatOrCancelChangesNothing() {
    auto w = ShownWindow();
    QCOMPARE(ChangeFormat(*w, 0), 0);
    QVERIFY(!w->Card().CanUndo());
    WhenModal<NewCardDialog>([](NewCardDialog* d) {
      Child<QComboBox>(d, "formatList")->setCurrentIndex(5);
      Child<QPushButton>(d, "cancelButton")->click();
    });
    w->Action(Command::ChangeFormat)->trigger();
    QCOMPARE(w->CardFormat(), dtp::card::TCardFormatId::A4FoldedToA6Portrait);
    QVERIFY(!w->Card().CanUndo());
    // The dialog is "Neue Karte" again for a new card.
    QCOMPARE(Child<NewCardDialog>(w.get(), "formatDialog")->windowTitle(), QString("Neue Karte"));
  }

  // A page spanning two panels shows its fold as a dashed line; the card itself has no line
  // there (the page's own picture, as printed, is unchanged).
  void foldIsDrawnOverTheView_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("hoch: Innenseite folded left/right") << 0 << true;
    QTest::newRow("quer: Innenseite folded top/bottom") << 1 << false;
  }

  void foldIsDrawnOverTheView() {
    QFETCH(int, format);
    QFETCH(bool, vertical);
    auto w = ShownWindow();
    RunNewCard(*w, format);
    dtp::TdtpDocument& card = w->Card();
    card.SetCurrentPageIndex(1);
    card.ZoomToPage();
    QApplication::processEvents();
    const dtp::TdtpPage& page = *card.CurrentPage();
    const QImage view = w->View().viewport()->grab().toImage();
    const float foldMm = vertical ? page.DocWidth() / 2 : page.DocHeight() / 2;
    const dtp::TFloatPoint fold = card.DocToScreen(
        {page.DocLeft() + (vertical ? foldMm : 0), page.DocTop() + (vertical ? 0 : foldMm)});
    const dtp::TFloatPoint end =
        card.DocToScreen({page.DocLeft() + page.DocWidth(), page.DocTop() + page.DocHeight()});
    const int at = qRound(vertical ? fold.X : fold.Y);
    const int from = qRound(vertical ? fold.Y : fold.X) + 4;
    const int to = qRound(vertical ? end.Y : end.X) - 4;
    const int length = to - from;
    QVERIFY(length > 50);
    // A one-pixel line; where it falls between two pixels is the painter's choice.
    int dark = 0;
    for (int near = at - 1; near <= at + 1; ++near)
      dark = std::max(dark, DarkAlong(view, near, vertical, from, to));
    // Dashed: about 6 of every 10 pixels.
    QVERIFY2(dark > length / 3 && dark < length * 9 / 10, qPrintable(QString::number(dark)));
    // A quarter of the way across there is no line.
    const int quarter = qRound(vertical ? fold.X / 2 + end.X / 4 : fold.Y / 2 + end.Y / 4);
    QVERIFY(DarkAlong(view, quarter, vertical, from, to) < length / 20);
    // The front page has no fold.
    card.SetCurrentPageIndex(0);
    QVERIFY(dtp::card::PageFolds(FormatOfRow(format), card.CurrentPage()->DocWidth(),
                                 card.CurrentPage()->DocHeight())
                .Vertical.empty());
  }
};

QTEST_MAIN(FormatChangeTest)
#include "format_change_test.moc"
