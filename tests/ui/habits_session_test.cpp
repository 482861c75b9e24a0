// A person used to other desktop programs makes a birthday card through the real widgets:
// a heading dragged out as a rectangle, a clip-art heart drawn beside it, the heading
// picked by a click between its letters, nudged with the arrow keys, framed with a width
// typed into its number box, the view zoomed with the keys, and everything undone again
// step by step from the menu.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cmath>

#include "app/card/card_objects.h"
#include "app/ui/dialogs/frame_dialog.h"
#include "app/ui/dialogs/text_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/status_line.h"
#include "app/ui/view/document_view.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/engine_classes.h"
#include "engine/kinds/effects/frame_effect.h"
#include "engine/kinds/picture/metafile_shape.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "ui_support.h"
#include "window_support.h"

using namespace kartolino;
using namespace kartolino::test;
using namespace dtp::card;

namespace {

const QString kAssets = KARTOLINO_SOURCE_DIR "/assets/";

template <class T> T* OnPage(dtp::TdtpDocument& doc) {
  for (int i = 0; i < doc.ShapeCount(); ++i)
    if (auto* s = dynamic_cast<T*>(doc.Shapes(i))) return s;
  return nullptr;
}

QPoint ScreenPoint(const dtp::TdtpShape& s, float x, float y) {
  const dtp::TFloatPoint p = s.LocalToScreen({x, y});
  return {static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y))};
}

// A point inside the shape's box where the page shows between its letters.
QPoint Gap(QWidget* page, const dtp::TdtpShape& s) {
  const QImage shown = page->grab().toImage();
  const int y = ScreenPoint(s, 0, s.DocHeight() / 2).y();
  const int left = ScreenPoint(s, 0, 0).x() + 4, right = ScreenPoint(s, s.DocWidth(), 0).x() - 4;
  for (int x = (left + right) / 2; x < right; ++x)
    if (shown.pixelColor(x, y).lightness() > 200) return {x, y};
  return {};
}

} // namespace

class HabitsSessionTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;

private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  void aPersonWorksAsOnAnyDesktop();
};

void HabitsSessionTest::aPersonWorksAsOnAnyDesktop() {
  MainWindow w;
  w.show();
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  QWidget* page = w.View().viewport();
  dtp::TdtpDocument& card = w.Card();
  card.ClearUndo();

  // A heading dragged out as a flat rectangle fits it.
  WhenModal<TextDialog>([](TextDialog* d) {
    Child<QLineEdit>(d, "textBox")->selectAll();
    QTest::keyClicks(Child<QLineEdit>(d, "textBox"), "Hallo Oma");
    QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
  });
  QTest::mouseClick(ButtonOf(w, Command::InsertText), Qt::LeftButton);
  Drag(page, QPoint(80, 100), QPoint(380, 150));
  auto* text = OnPage<dtp::TdtpTextBaseShape>(card);
  QVERIFY(text);
  const float dpm = card.ScreenDpm();
  QVERIFY(text->DocWidth() * dpm <= 302 && text->DocHeight() * dpm <= 52);
  const QPointF placed(text->DocLeft(), text->DocTop());

  // A clip-art heart beside it.
  PickPicture("herz", kAssets + "img/herz.emf");
  ChooseFromMenu(w, "Einfügen", w.Action(Command::InsertPicture));
  QTRY_COMPARE(Child<QLabel>(&w, "statusHint")->text(),
               QString("Rechteck aufziehen, um das Bild einzufügen"));
  Drag(page, QPoint(200, 300), QPoint(280, 380));
  auto* heart = OnPage<dtp::TdtpExposedMetafile>(card);
  QVERIFY(heart);
  QVERIFY(heart->Selected());

  // A click between the heading's letters picks the heading alone.
  const QPoint gap = Gap(page, *text);
  QVERIFY(!gap.isNull());
  QTest::mouseClick(page, Qt::LeftButton, {}, gap);
  QVERIFY(text->Selected());
  QVERIFY(!heart->Selected());

  // Nudged with the arrows: three small steps right, one large one down.
  for (int i = 0; i < 3; ++i) QTest::keyClick(&w.View(), Qt::Key_Right);
  QTest::keyClick(&w.View(), Qt::Key_Down, Qt::ShiftModifier);
  QCOMPARE(QPointF(text->DocLeft(), text->DocTop()), placed + QPointF(1.5, 5));
  QTRY_VERIFY(Child<QLabel>(&w, "statusPosition")->text().startsWith("X "));

  // A frame, its width typed with a decimal comma; the heading shows it while typing.
  QTest::mouseClick(ButtonOf(w, Command::Frame), Qt::LeftButton);
  FrameDialog& frame = w.FrameEditor();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  if (!Child<QCheckBox>(&frame, "frameOn")->isChecked())
    QTest::mouseClick(Child<QCheckBox>(&frame, "frameOn"), Qt::LeftButton, {},
                      QPoint(8, Child<QCheckBox>(&frame, "frameOn")->height() / 2));
  SpinBox* width = Child<SpinBox>(&frame, "width");
  width->setFocus();
  width->selectAll();
  QTest::keyClicks(width, "1,5");
  QCOMPARE(width->value(), 1.5);
  auto* effect = SlotEffect<dtp::TdtpFrameEffect>(text, TFrameSlot::Frame);
  QVERIFY(effect && effect->Enabled());
  QTest::mouseClick(Child<QPushButton>(&frame, "okButton"), Qt::LeftButton);

  // Zoomed in with the keys, back to the real size with Ctrl+0.
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  w.View().setFocus();
  const double before = StatusLine::ZoomPercentOf(w.View());
  QTest::keyClick(&w.View(), Qt::Key_Plus, Qt::ControlModifier);
  QTest::keyClick(&w.View(), Qt::Key_Plus, Qt::ControlModifier);
  QVERIFY(std::fabs(StatusLine::ZoomPercentOf(w.View()) - before * 1.21) < 0.5);
  QTest::keyClick(&w.View(), Qt::Key_0, Qt::ControlModifier);
  QTRY_COMPARE(Child<QComboBox>(&w, "zoomBox")->currentText(), QString("100 %"));

  // Undone step by step from the menu: the frame, the nudges (one step), the heart, the
  // heading.
  for (int i = 0; i < 6 && SlotEnabled(text, TFrameSlot::Frame); ++i)
    ChooseFromMenu(w, "Bearbeiten", w.Action(Command::Undo));
  QVERIFY(!SlotEnabled(text, TFrameSlot::Frame));
  QCOMPARE(QPointF(text->DocLeft(), text->DocTop()), placed + QPointF(1.5, 5));
  ChooseFromMenu(w, "Bearbeiten", w.Action(Command::Undo));
  QCOMPARE(QPointF(text->DocLeft(), text->DocTop()), placed);
  ChooseFromMenu(w, "Bearbeiten", w.Action(Command::Undo));
  QVERIFY(!OnPage<dtp::TdtpExposedMetafile>(card));
  ChooseFromMenu(w, "Bearbeiten", w.Action(Command::Undo));
  QCOMPARE(card.ShapeCount(), 0);
  QVERIFY(!card.CanUndo());
}

QTEST_MAIN(HabitsSessionTest)
#include "habits_session_test.moc"
