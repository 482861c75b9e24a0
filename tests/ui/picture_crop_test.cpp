// A photo's crop chosen on the page: a double-click (or "Ausschnitt wählen" in the right-click
// menu) starts it, a drag moves the visible part, the wheel zooms it, Enter keeps it as one
// undo step, Esc gives it back; the menu's "Foto im Rahmen" entries; the background dialog's
// four ways a picture takes the page.

#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "app/card/card_objects.h"
#include "app/ui/commands.h"
#include "app/ui/dialogs/background_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/view/document_view.h"
#include "card_fixture.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "ui_support.h"
#include "window_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

QWidget* Page(MainWindow& w) {
  return w.View().viewport();
}

QPoint ScreenPoint(const dtp::TdtpShape& s, float x, float y) {
  const dtp::TFloatPoint p = s.LocalToScreen({x, y});
  return {static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y))};
}

// A 4:3 photo (red left edge, blue right edge, green between) in a 40 mm square frame,
// covering it, on the card as the insert commands make a picture.
dtp::TdtpBitmapShape* AddPhoto(MainWindow& w) {
  auto s = Picture();
  dtp::TBitmap32 photo(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      photo.SetPixel(x, y, x < 5 ? 0xFFFF0000u : x >= 35 ? 0xFF0000FFu : 0xFF00FF00u);
  s->Image().SetBitmap(&photo);
  s->SetBounds(30, 30, 40, 40);
  s->SetFit(dtp::TPictureFit::Fill);
  dtp::TdtpBitmapShape* raw = s.get();
  w.Card().AddShape(std::move(s));
  w.Card().ClearUndo();
  return raw;
}

void Wheel(QWidget* on, QPoint at, int notches) {
  QWheelEvent wheel(at, on->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(on, &wheel);
}

} // namespace

class PictureCropTest : public QObject {
  Q_OBJECT
private slots:
  void init() { ResetSettings(); }

  void doubleClickDragWheelEnterIsOneUndoStep() {
    auto w = ActiveWindow();
    dtp::TdtpDocument& card = w->Card();
    dtp::TdtpBitmapShape* photo = AddPhoto(*w);
    const QPoint middle = ScreenPoint(*photo, 20, 20);
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, middle);
    QTest::mouseDClick(Page(*w), Qt::LeftButton, {}, middle);
    QCOMPARE(card.DragState(), dtp::dsEditing);
    QCOMPARE(card.EditShape(), static_cast<dtp::TdtpShape*>(photo));

    // Dragged 10 mm to the right, the photo shows its left edge, no further than the frame
    // stays covered (it overflows by 13.3 mm, half of it on each side); the frame stays put.
    Drag(Page(*w), middle, ScreenPoint(*photo, 30, 20));
    QCOMPARE(photo->Crop().X, 0.0f);
    QCOMPARE(photo->DocLeft(), 30.0f);
    const QImage shown = Page(*w)->grab().toImage();
    QCOMPARE(shown.pixelColor(ScreenPoint(*photo, 1, 20)), QColor(Qt::red));

    // Two notches zoom in; the view neither scrolls nor zooms.
    const float zoom = card.ZoomPercent();
    Wheel(Page(*w), middle, 2);
    QVERIFY(std::abs(photo->Crop().Zoom - 1.21f) < 1e-3f);
    QCOMPARE(card.ZoomPercent(), zoom);
    QCOMPARE(ScreenPoint(*photo, 20, 20), middle);

    QTest::keyClick(&w->View(), Qt::Key_Return);
    QCOMPARE(card.DragState(), dtp::dsIdle);
    QVERIFY(photo->Crop() != dtp::TPictureCrop{});
    ChooseFromMenu(*w, "Bearbeiten", w->Action(Command::Undo));
    QCOMPARE(photo->Crop(), dtp::TPictureCrop{});
    QVERIFY(!card.CanUndo());
  }

  void escGivesTheCropBack() {
    auto w = ActiveWindow();
    dtp::TdtpDocument& card = w->Card();
    dtp::TdtpBitmapShape* photo = AddPhoto(*w);
    const QPoint middle = ScreenPoint(*photo, 20, 20);
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, middle);
    QTest::mouseDClick(Page(*w), Qt::LeftButton, {}, middle);
    Drag(Page(*w), middle, ScreenPoint(*photo, 12, 20));
    Wheel(Page(*w), middle, 1);
    QVERIFY(photo->Crop() != dtp::TPictureCrop{});
    QTest::keyClick(&w->View(), Qt::Key_Escape);
    QCOMPARE(card.DragState(), dtp::dsIdle);
    QCOMPARE(photo->Crop(), dtp::TPictureCrop{});
    QVERIFY(!card.CanUndo());
  }

  void rightClickMenuChoosesTheCropAndTheFit() {
    auto w = ActiveWindow();
    dtp::TdtpDocument& card = w->Card();
    dtp::TdtpBitmapShape* photo = AddPhoto(*w);
    QMenu* popup = Child<QMenu>(w.get(), "popupMenu");
    QMenu* photoMenu = Child<QMenu>(popup, "photoMenu");
    const auto openMenu = [&](QPoint at) {
      QTest::mouseClick(Page(*w), Qt::RightButton, {}, at);
      QTRY_VERIFY(popup->isVisible());
    };
    openMenu(ScreenPoint(*photo, 20, 20));
    QVERIFY(photoMenu->actions().contains(w->Action(Command::PictureFit)));
    QVERIFY(w->Action(Command::PictureFill)->isChecked());
    QVERIFY(!w->Action(Command::PictureFit)->isChecked());
    popup->close();
    w->Action(Command::PictureFit)->trigger();
    QCOMPARE(photo->Fit(), dtp::TPictureFit::Fit);
    card.Undo();
    QCOMPARE(photo->Fit(), dtp::TPictureFit::Fill);

    openMenu(ScreenPoint(*photo, 20, 20));
    QAction* crop = w->Action(Command::CropPicture);
    QVERIFY(photoMenu->actions().contains(crop));
    QVERIFY(crop->isEnabled());
    popup->close();
    crop->trigger();
    QCOMPARE(card.EditShape(), static_cast<dtp::TdtpShape*>(photo));
    // A click beside the photo keeps the crop and ends the choosing.
    Wheel(Page(*w), ScreenPoint(*photo, 20, 20), 1);
    QTest::mouseClick(Page(*w), Qt::LeftButton, {}, ScreenPoint(*photo, -10, -10));
    QCOMPARE(card.DragState(), dtp::dsIdle);
    QVERIFY(std::abs(photo->Crop().Zoom - 1.1f) < 1e-3f);

    // Without a photo selected the entries cannot be chosen.
    card.ClearSelection();
    openMenu(QPoint(5, 5));
    QVERIFY(!crop->isEnabled());
    QVERIFY(!w->Action(Command::PictureFill)->isEnabled());
    popup->close();
  }

  void backgroundDialogOffersTheFourWays() {
    auto w = ActiveWindow();
    const QString picture = QString(KARTOLINO_SOURCE_DIR) + "/assets/img/hintergrund-himmel.jpg";
    for (const char* name : {"fitButton", "tileButton"}) {
      WhenModal<BackgroundDialog>([picture, name](BackgroundDialog* d) {
        ChooseFile(picture);
        QTest::mouseClick(Child<QPushButton>(d, "browseButton"), Qt::LeftButton);
        Child<QRadioButton>(d, name)->click();
        QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
      });
      QTest::mouseClick(ButtonOf(*w, Command::Background), Qt::LeftButton);
    }
    QCOMPARE(dtp::card::BackgroundOf(*w->Card().CurrentPage()).Fit, dtp::TPictureFit::Tile);
    w->Card().Undo();
    QCOMPARE(dtp::card::BackgroundOf(*w->Card().CurrentPage()).Fit, dtp::TPictureFit::Fit);
    // A new background covers the page unless chosen otherwise.
    WhenModal<BackgroundDialog>([](BackgroundDialog* d) {
      QVERIFY(Child<QRadioButton>(d, "fitButton")->isChecked());
      Child<QRadioButton>(d, "noneButton")->click();
      QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(ButtonOf(*w, Command::Background), Qt::LeftButton);
    BackgroundDialog fresh({});
    QVERIFY(Child<QRadioButton>(&fresh, "fillButton")->isChecked());
  }
};

QTEST_MAIN(PictureCropTest)
#include "picture_crop_test.moc"
