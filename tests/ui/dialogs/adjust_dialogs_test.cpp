// The four small property dialogs with the real main window as their host:
// "Wellenförmiger Text", "Runder Text", "Helligkeit und Farbe" and "Deckkraft" on
// shapes made as the insert commands make them.
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <QtTest>
#include <array>
#include <stdexcept>

#include "app/card/app_folder.h"
#include "app/card/card_objects.h"
#include "app/card/card_settings.h"
#include "app/card/page_raster.h"
#include "app/card/percent_scales.h"
#include "app/card/print_sheets.h"
#include "app/ui/dialogs/angle_dialog.h"
#include "app/ui/dialogs/brightness_dialog.h"
#include "app/ui/dialogs/opacity_dialog.h"
#include "app/ui/dialogs/wave_dialog.h"
#include "app/ui/view/document_view.h"
#include "app/ui/widgets/spin_box.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/kinds/picture/metafile_shape.h"
#include "engine/model/page.h"
#include "platform/raster/bitmap32.h"
#include "tests/support/solid_shape.h"

using namespace kartolino;
using namespace kartolino::test;
using dtp::card::SlotEffect;
using dtp::card::TPictureSlot;

namespace {

// Adds s to the current page at the size and place MakeText or MakePicture gave it. The raw
// pointer is taken before the move, because s is empty afterwards. The card holds the shape from
// then on. A negative index from AddShape ends the whole run through qFatal, since every later
// check would dereference the pointer.
dtp::TdtpShape* Put(MainWindow& w, std::unique_ptr<dtp::TdtpShape> s, bool selected = true) {
  dtp::TdtpShape* raw = s.get();
  if (w.Card().AddShape(std::move(s)) < 0) qFatal("no page to put the shape on");
  raw->SetSelected(selected);
  return raw;
}

// Builds the text the way the wavy-text insert command does. The four wave values arrive in the
// same order that Waves reads them back. The dynamic_cast yields null if MakeText made another
// class, and the tests use the result without checking it.
dtp::TdtpWavyText* Wavy(MainWindow& w, float xAmplitude, float xLength, float yAmplitude,
                        float yLength, bool selected = true) {
  dtp::card::TTextOptions o;
  o.Text = u"Welle";
  o.Kind = dtp::card::TTextKind::Wavy;
  o.WaveXAmplitude = xAmplitude;
  o.WaveXLength = xLength;
  o.WaveYAmplitude = yAmplitude;
  o.WaveYLength = yLength;
  return dynamic_cast<dtp::TdtpWavyText*>(Put(w, dtp::card::MakeText(o), selected));
}

// Builds a round text with the given curve angle, the way the insert command does. Like Wavy, it
// relies on MakeText returning the curved-text class.
dtp::TdtpCurvedText* Round(MainWindow& w, float angle, bool selected = true) {
  dtp::card::TTextOptions o;
  o.Text = u"Bogen";
  o.Kind = dtp::card::TTextKind::Round;
  o.Angle = angle;
  return dynamic_cast<dtp::TdtpCurvedText*>(Put(w, dtp::card::MakeText(o), selected));
}

// Loads a picture that ships in the application's img folder. The file's kind decides the shape's
// class: the tests rely on the .png becoming a bitmap shape and the .emf an exposed metafile.
dtp::TdtpShape* PictureFile(MainWindow& w, const char* file, bool selected = true) {
  return Put(w, dtp::card::MakePicture(dtp::card::AppFolder() + "img/" + file), selected);
}

// Reads X amplitude, X length, Y amplitude and Y length in that order. This matches Wavy's
// parameters, so one array literal can state both what was put in and what is expected.
std::array<float, 4> Waves(const dtp::TdtpWavyText* s) {
  return {s->WaveX().Amplitude(), s->WaveX().WaveLength(), s->WaveY().Amplitude(),
          s->WaveY().WaveLength()};
}

// Returns the brightness and contrast effect from the picture's slot. Callers dereference it at
// once, so they only pass picture shapes that carry this slot.
dtp::TdtpBrightContrEffect* BC(dtp::TdtpShape* s) {
  return SlotEffect<dtp::TdtpBrightContrEffect>(s, TPictureSlot::BrightContr);
}

// Returns the hue, saturation and lightness effect from the picture's slot. As with BC, callers
// dereference it without a null check.
dtp::TdtpHSLAdjustEffect* HSL(dtp::TdtpShape* s) {
  return SlotEffect<dtp::TdtpHSLAdjustEffect>(s, TPictureSlot::HSL);
}

// Brightness, contrast, hue, saturation, lightness of a picture.
std::array<float, 5> Colours(dtp::TdtpShape* s) {
  // The order is the one SetColours takes, so a value set through SetColours can be compared
  // straight against Colours.
  return {BC(s)->Brightness(), BC(s)->Contrast(), HSL(s)->Hue(), HSL(s)->Saturation(),
          HSL(s)->Lightness()};
}

// Writes the engine's raw values, not the percentages the dialog shows. For example, a brightness
// of 25.5 later shows as 10 %.
void SetColours(dtp::TdtpShape* s, const std::array<float, 5>& v) {
  BC(s)->SetBrightness(v[0]);
  BC(s)->SetContrast(v[1]);
  HSL(s)->SetHue(v[2]);
  HSL(s)->SetSaturation(v[3]);
  HSL(s)->SetLightness(v[4]);
}

// Compares the doubles exactly, so the limits and step must be given as the box stores them. A
// failing check returns from this helper only; the calling test goes on with its later checks.
void CheckBox(const SpinBox* box, double minimum, double maximum, double step, int decimals,
              double initial, const QString& suffix = QString()) {
  QVERIFY(box);
  QCOMPARE(box->suffix(), suffix);
  QCOMPARE(box->minimum(), minimum);
  QCOMPARE(box->maximum(), maximum);
  QCOMPARE(box->singleStep(), step);
  QCOMPARE(box->decimals(), decimals);
  QCOMPARE(box->value(), initial);
  // Typed numbers are taken as well, as they are typed.
  QVERIFY(!box->findChild<QLineEdit*>()->isReadOnly());
  // With keyboard tracking on, the value changes at each keystroke, so the shapes follow while a
  // number is still being typed.
  QVERIFY(box->keyboardTracking());
}

// Only the window-type bits are compared with Qt::Tool. The hint flags sit outside
// Qt::WindowType_Mask and are tested one by one below.
void CheckToolWindow(const QDialog& d, const char* title, bool closeButton) {
  QCOMPARE(d.windowTitle(), QString(title));
  QVERIFY(!d.isModal());
  const Qt::WindowFlags f = d.windowFlags();
  QCOMPARE(f & Qt::WindowType_Mask, Qt::Tool);
  QVERIFY(f.testFlag(Qt::WindowStaysOnTopHint));
  QCOMPARE(f.testFlag(Qt::WindowCloseButtonHint), closeButton);
}

// A shape whose opacity cannot be set, so that loading the opacity dialog fails.
class TFailingShape : public dtp::test::TSolidShape {
public:
  // Opening the opacity dialog writes the first shape's value to the selected shapes, so this
  // throw happens during loading. Its text comes back as the message box's details.
  void SetMasterAlpha(int) override { throw std::runtime_error("Deckung kaputt"); }
};

} // namespace

// The engine scope is a member, so it lives as long as the test object does and covers every test
// function and data row.
class AdjustDialogsTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;

private slots:
  // Runs before every test function and every data row. The dialogs' starting values, such as 2
  // and 20 mm in the wave dialog, therefore come from default settings each time.
  void init() { ResetSettings(); }

  // The dialogs are made before any shape exists, so their boxes show their own starting values
  // and not loaded ones.
  void windowsAndControls() {
    MainWindow w;
    WaveDialog wave(w, &w);
    AngleDialog angle(w, &w);
    BrightnessDialog bright(w, &w);
    OpacityDialog alpha(w, &w);
    CheckToolWindow(wave, "Wellenförmiger Text", false);
    CheckToolWindow(angle, "Runder Text", false);
    CheckToolWindow(bright, "Helligkeit und Farbe", true);
    CheckToolWindow(alpha, "Deckkraft", true);

    // Lengths show their unit.
    CheckBox(Child<SpinBox>(&wave, "waveXAmplitude"), 0, 10, 1, 2, 2, " mm");
    CheckBox(Child<SpinBox>(&wave, "waveXLength"), 0, 200, 1, 2, 20, " mm");
    CheckBox(Child<SpinBox>(&wave, "waveYAmplitude"), 0, 10, 1, 2, 0, " mm");
    CheckBox(Child<SpinBox>(&wave, "waveYLength"), 0, 200, 1, 2, 0, " mm");
    QVERIFY(Child<QPushButton>(&wave, "okButton")->isDefault());
    QCOMPARE(Child<QPushButton>(&wave, "okButton")->text(), QString("OK"));
    QCOMPARE(Child<QPushButton>(&wave, "cancelButton")->text(), QString("Abbrechen"));

    CheckBox(Child<SpinBox>(&angle, "curveAngle"), 0, 180, 1, 2, 20);
    QVERIFY(Child<QPushButton>(&angle, "okButton")->isDefault());

    // Percent from −100 to +100 with 0 in the middle, the hue in degrees.
    CheckBox(bright.Box(BrightnessDialog::Brightness), -100, 100, 1, 0, 0, " %");
    CheckBox(bright.Box(BrightnessDialog::Contrast), -100, 100, 1, 0, 0, " %");
    CheckBox(bright.Box(BrightnessDialog::Hue), -180, 180, 1, 0, 0, "°");
    CheckBox(bright.Box(BrightnessDialog::Saturation), -100, 100, 1, 0, 0, " %");
    CheckBox(bright.Box(BrightnessDialog::Lightness), -100, 100, 1, 0, 0, " %");
    for (int row = 0; row < BrightnessDialog::RowCount; ++row)
      QCOMPARE(bright.ResetButton(BrightnessDialog::Row(row))->toolTip(), QString("Zurücksetzen"));
    QVERIFY(Child<QPushButton>(&bright, "okButton")->isDefault());
    QCOMPARE(Child<QPushButton>(&bright, "cancelButton")->text(), QString("Abbrechen"));

    CheckBox(Child<SpinBox>(&alpha, "masterAlpha"), 0, 100, 1, 0, 100, " %");
    QCOMPARE(Child<QPushButton>(&alpha, "cancelButton")->text(), QString("Abbrechen"));
    QVERIFY(Child<SpinBox>(&alpha, "masterAlpha")
                ->toolTip()
                .startsWith("Die Deckkraft bestimmt, ob und wie deutlich"));
    QVERIFY(Child<QPushButton>(&alpha, "okButton")->isDefault());
  }

  // Three wavy texts go on the page, and two of them are selected. The round text is selected as
  // well, to show that the wave dialog skips other classes. The first wavy text added is the one
  // the dialog loads from.
  void waveChangesEverySelectedWavyTextAndCancelRestoresTheTarget() {
    MainWindow w;
    WaveDialog d(w, &w);
    dtp::TdtpWavyText* first = Wavy(w, 3, 30, 1, 40);
    dtp::TdtpWavyText* second = Wavy(w, 5, 50, 0, 0);
    dtp::TdtpWavyText* unselected = Wavy(w, 4, 44, 0, 0, false);
    dtp::TdtpCurvedText* curved = Round(w, 20);

    d.Open();
    QVERIFY(d.isVisible());
    // Opening has left no update guard set behind it.
    QVERIFY(!w.UpdateGuard());
    QCOMPARE(Child<SpinBox>(&d, "waveXAmplitude")->value(), 3.0);
    QCOMPARE(Child<SpinBox>(&d, "waveXLength")->value(), 30.0);
    QCOMPARE(Child<SpinBox>(&d, "waveYAmplitude")->value(), 1.0);
    QCOMPARE(Child<SpinBox>(&d, "waveYLength")->value(), 40.0);
    // Loading changes no shape.
    QCOMPARE(Waves(second), (std::array<float, 4>{5, 50, 0, 0}));
    // Centred on the screen (within the window frame, which is not known before showing).
    const QPoint centre = w.screen()->availableGeometry().center();
    const QRect frame = d.frameGeometry();
    // A tolerance of 4 pixels in Manhattan distance allows for rounding when the frame is centred.
    // The message prints both rectangles so a failure can be read without a debugger.
    QVERIFY2((frame.center() - centre).manhattanLength() <= 4,
             qPrintable(QString("dialog %1,%2 %3x%4, screen centre %5,%6")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(centre.x())
                            .arg(centre.y())));

    // Every selected wavy text takes all four values, each time.
    Child<SpinBox>(&d, "waveXAmplitude")->stepUp();
    QCOMPARE(Waves(first), (std::array<float, 4>{4, 30, 1, 40}));
    QCOMPARE(Waves(second), (std::array<float, 4>{4, 30, 1, 40}));
    Child<SpinBox>(&d, "waveYLength")->setValue(60);
    QCOMPARE(Waves(first), (std::array<float, 4>{4, 30, 1, 60}));
    QCOMPARE(Waves(second), (std::array<float, 4>{4, 30, 1, 60}));
    QCOMPARE(Waves(unselected), (std::array<float, 4>{4, 44, 0, 0}));
    QCOMPARE(curved->CurveAngle(), 20.0f);
    QVERIFY(!w.UpdateGuard());

    // "Abbrechen" restores the wave target alone.
    Child<QPushButton>(&d, "cancelButton")->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(Waves(first), (std::array<float, 4>{3, 30, 1, 40}));
    QCOMPARE(Waves(second), (std::array<float, 4>{4, 30, 1, 60}));

    // "OK" keeps the changes.
    d.Open();
    QVERIFY(d.isVisible());
    Child<SpinBox>(&d, "waveXLength")->setValue(25);
    Child<QPushButton>(&d, "okButton")->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(first->WaveX().WaveLength(), 25.0f);
    QCOMPARE(second->WaveX().WaveLength(), 25.0f);
  }

  // Escape behaves like "Abbrechen": it closes the dialog and restores the target's value from
  // before the change.
  void waveEscapeIsCancel() {
    MainWindow w;
    WaveDialog d(w, &w);
    dtp::TdtpWavyText* text = Wavy(w, 2, 20, 0, 0);
    d.Open();
    Child<SpinBox>(&d, "waveXAmplitude")->setValue(7);
    QCOMPARE(text->WaveX().Amplitude(), 7.0f);
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QCOMPARE(text->WaveX().Amplitude(), 2.0f);
  }

  void waveCancelLeavesATargetOffThePageAlone() {
    MainWindow w;
    WaveDialog d(w, &w);
    // The two texts have the same values. The target is the first one added, and both are changed
    // together by the box.
    dtp::TdtpWavyText* target = Wavy(w, 3, 30, 0, 0);
    dtp::TdtpWavyText* other = Wavy(w, 3, 30, 0, 0);
    d.Open();
    QVERIFY(d.Target().IsSet());
    QCOMPARE(d.Target().Get(w.Card()), target);
    Child<SpinBox>(&d, "waveXAmplitude")->setValue(6);
    QCOMPARE(target->WaveX().Amplitude(), 6.0f);

    // The target is deleted while the dialog is open: "Abbrechen" touches nothing (a use of
    // the freed shape would stop the sanitizer build here).
    w.Card().RemoveShape(target);
    QVERIFY(!d.Target().Get(w.Card()));
    Child<QPushButton>(&d, "cancelButton")->click();
    QVERIFY(!d.isVisible());
    // The other text was changed along with the target, because both were selected, and the cancel
    // leaves that change in place.
    QCOMPARE(Waves(other), (std::array<float, 4>{6, 30, 0, 0}));

    // A target on another page than the current one is not touched either.
    d.Open();
    QCOMPARE(d.Target().Get(w.Card()), other);
    Child<SpinBox>(&d, "waveXAmplitude")->setValue(8);
    QCOMPARE(other->WaveX().Amplitude(), 8.0f);
    // Switches to the second page before the cancel, then back, so that the amplitude can be read.
    // A value of 8 afterwards shows that the cancel did not restore a target on a page that is not
    // current.
    w.Card().SetCurrentPageIndex(1);
    Child<QPushButton>(&d, "cancelButton")->click();
    w.Card().SetCurrentPageIndex(0);
    QCOMPARE(other->WaveX().Amplitude(), 8.0f);
  }

  // The unselected round text and the selected wavy text show which shapes the angle dialog leaves
  // alone.
  void angleChangesEverySelectedCurvedText() {
    MainWindow w;
    AngleDialog d(w, &w);
    dtp::TdtpCurvedText* first = Round(w, 30);
    dtp::TdtpCurvedText* second = Round(w, 90);
    dtp::TdtpCurvedText* unselected = Round(w, 10, false);
    dtp::TdtpWavyText* wavy = Wavy(w, 2, 20, 0, 0);

    d.Open();
    QVERIFY(d.isVisible());
    QCOMPARE(Child<SpinBox>(&d, "curveAngle")->value(), 30.0);
    QCOMPARE(second->CurveAngle(), 90.0f);

    Child<SpinBox>(&d, "curveAngle")->setValue(45);
    QCOMPARE(first->CurveAngle(), 45.0f);
    QCOMPARE(second->CurveAngle(), 45.0f);
    QCOMPARE(unselected->CurveAngle(), 10.0f);
    QCOMPARE(Waves(wavy), (std::array<float, 4>{2, 20, 0, 0}));
    QVERIFY(!w.UpdateGuard());

    // One step of the box is one undo step for all texts.
    QVERIFY(w.Card().Undo());
    QCOMPARE(first->CurveAngle(), 30.0f);
    QCOMPARE(second->CurveAngle(), 90.0f);

    Child<QPushButton>(&d, "okButton")->click();
    QVERIFY(!d.isVisible());
  }

  // OpenRounding chooses a dialog by the class of the selected shape: the wave dialog for wavy
  // text and the angle dialog for round text. All three shapes start unselected.
  void roundingOpensTheDialogThatFits() {
    MainWindow w;
    WaveDialog wave(w, &w);
    AngleDialog angle(w, &w);
    dtp::TdtpWavyText* wavy = Wavy(w, 1, 10, 0, 0, false);
    dtp::TdtpCurvedText* curved = Round(w, 60, false);
    dtp::TdtpShape* picture = PictureFile(w, "hintergrund-rosa.png", false);

    // Nothing selected, or a shape of another class: nothing opens.
    OpenRounding(w, wave, angle);
    QVERIFY(!wave.isVisible() && !angle.isVisible());
    picture->SetSelected(true);
    OpenRounding(w, wave, angle);
    QVERIFY(!wave.isVisible() && !angle.isVisible());
    picture->SetSelected(false);

    wavy->SetSelected(true);
    OpenRounding(w, wave, angle);
    QVERIFY(wave.isVisible());
    QVERIFY(!angle.isVisible());
    QCOMPARE(Child<SpinBox>(&wave, "waveXLength")->value(), 10.0);
    // OK closes the wave dialog, so the next check sees only what the second OpenRounding opened.
    Child<QPushButton>(&wave, "okButton")->click();

    wavy->SetSelected(false);
    curved->SetSelected(true);
    OpenRounding(w, wave, angle);
    QVERIFY(angle.isVisible());
    QVERIFY(!wave.isVisible());
    QCOMPARE(Child<SpinBox>(&angle, "curveAngle")->value(), 60.0);
    QVERIFY(!w.UpdateGuard());
  }

  // The photo and the clip-art are selected, one more photo is not, and the selected wavy text
  // shows that non-pictures are skipped. The photo is added first, so the dialog loads from it.
  void brightnessLoadsAndResetsEveryPicture() {
    MainWindow w;
    BrightnessDialog d(w, &w);
    dtp::TdtpShape* photo = PictureFile(w, "hintergrund-rosa.png");
    dtp::TdtpShape* clipArt = PictureFile(w, "herz.emf");
    dtp::TdtpShape* other = PictureFile(w, "hintergrund-rosa.png", false);
    dtp::TdtpWavyText* text = Wavy(w, 2, 20, 0, 0);
    QVERIFY(dynamic_cast<dtp::TdtpBitmapShape*>(photo));
    QVERIFY(dynamic_cast<dtp::TdtpExposedMetafile*>(clipArt));
    SetColours(photo, {25.5f, 2, 0.25f, -0.5f, 0.125f});
    SetColours(clipArt, {-30, 0.5f, 0.75f, 0.5f, -0.25f});

    d.Open();
    QVERIFY(d.isVisible());
    // Shown in percent (the hue in degrees).
    QCOMPARE(d.Box(BrightnessDialog::Brightness)->value(), 10.0);
    QCOMPARE(d.Box(BrightnessDialog::Contrast)->value(), 25.0);
    QCOMPARE(d.Box(BrightnessDialog::Hue)->value(), 90.0);
    QCOMPARE(d.Box(BrightnessDialog::Saturation)->value(), -50.0);
    QCOMPARE(d.Box(BrightnessDialog::Lightness)->value(), 13.0);
    // Loading changes no picture.
    QCOMPARE(Colours(clipArt), (std::array<float, 5>{-30, 0.5f, 0.75f, 0.5f, -0.25f}));
    QCOMPARE(Colours(photo), (std::array<float, 5>{25.5f, 2, 0.25f, -0.5f, 0.125f}));

    // A row changes its property of every selected picture, clip-art included.
    d.Box(BrightnessDialog::Brightness)->stepUp();
    QCOMPARE(BC(photo)->Brightness(), dtp::card::PercentToBrightness(11));
    QCOMPARE(BC(clipArt)->Brightness(), dtp::card::PercentToBrightness(11));
    QCOMPARE(BC(clipArt)->Contrast(), 0.5f);
    // The unselected photo still has the brightness of a freshly loaded picture.
    QCOMPARE(BC(other)->Brightness(), 0.0f);

    // Each reset sets its box to 0 and so the pictures: the contrast to 1, the others to 0.
    d.ResetButton(BrightnessDialog::Contrast)->click();
    QCOMPARE(d.Box(BrightnessDialog::Contrast)->value(), 0.0);
    QCOMPARE(BC(photo)->Contrast(), 1.0f);
    QCOMPARE(BC(clipArt)->Contrast(), 1.0f);
    d.ResetButton(BrightnessDialog::Brightness)->click();
    QCOMPARE(d.Box(BrightnessDialog::Brightness)->value(), 0.0);
    QCOMPARE(BC(photo)->Brightness(), 0.0f);
    QCOMPARE(BC(clipArt)->Brightness(), 0.0f);
    d.ResetButton(BrightnessDialog::Hue)->click();
    QCOMPARE(HSL(photo)->Hue(), 0.0f);
    QCOMPARE(HSL(clipArt)->Hue(), 0.0f);
    // The pictures' saturation and lightness are not touched before their own resets.
    QCOMPARE(HSL(clipArt)->Saturation(), 0.5f);
    d.ResetButton(BrightnessDialog::Saturation)->click();
    d.ResetButton(BrightnessDialog::Lightness)->click();
    QCOMPARE(Colours(photo), (std::array<float, 5>{0, 1, 0, 0, 0}));
    QCOMPARE(Colours(clipArt), (std::array<float, 5>{0, 1, 0, 0, 0}));
    // The unselected photo was never touched, so this shows that a fresh picture's values equal
    // the reset values.
    QCOMPARE(Colours(other), (std::array<float, 5>{0, 1, 0, 0, 0}));
    QCOMPARE(text->WaveX().Amplitude(), 2.0f);
    QVERIFY(!w.UpdateGuard());

    // A reset whose box already shows the value changes nothing.
    BC(clipArt)->SetContrast(3);
    d.ResetButton(BrightnessDialog::Contrast)->click();
    QCOMPARE(BC(clipArt)->Contrast(), 3.0f);

    // The dialog loads clip-art's values too.
    Child<QPushButton>(&d, "okButton")->click();
    photo->SetSelected(false);
    d.Open();
    QVERIFY(d.isVisible());
    QCOMPARE(d.Box(BrightnessDialog::Contrast)->value(), 50.0);
  }

  // "Form" in the picture dialog: the photo's outline shown and changed by one click, one
  // undo step; clip-art keeps its box, and alone it gets no outline row.
  void brightnessDialogCutsPhotosToAnOutline() {
    MainWindow w;
    BrightnessDialog d(w, &w);
    auto* photo = dynamic_cast<dtp::TdtpBitmapShape*>(PictureFile(w, "hintergrund-rosa.png"));
    dtp::TdtpShape* clipArt = PictureFile(w, "herz.emf");
    QVERIFY(photo);
    // The star outline is expected to show as the checked button "outline3". Clicking "outline2"
    // is expected to give the heart.
    photo->SetOutline(dtp::poStar);
    d.Open();
    auto* gallery = Child<QGroupBox>(&d, "outlineGallery");
    QVERIFY(gallery);
    QVERIFY(gallery->isVisibleTo(&d));
    QVERIFY(Child<QToolButton>(gallery, "outline3")->isChecked());
    // The undo count is taken just before the click, so that exactly one added step can be
    // checked.
    const int steps = w.Card().UndoCount();
    Child<QToolButton>(gallery, "outline2")->click();
    QCOMPARE(photo->Outline(), dtp::poHeart);
    QCOMPARE(w.Card().UndoCount(), steps + 1);
    w.Card().Undo();
    QCOMPARE(photo->Outline(), dtp::poStar);
    QVERIFY(!w.UpdateGuard());

    Child<QPushButton>(&d, "okButton")->click();
    photo->SetSelected(false);
    d.Open();
    QVERIFY(d.isVisible());
    // With only the clip-art selected, the same dialog object hides the gallery when it reloads.
    QVERIFY(!gallery->isVisibleTo(&d));
    QVERIFY(clipArt->Selected());
  }

  // The first Open has nothing selected. In the second, the wavy text is the first selected shape,
  // and the dialog stays closed even though a picture is selected after it. The box still shows 0
  // because nothing was loaded.
  void brightnessOpensOnlyForPictures() {
    MainWindow w;
    BrightnessDialog d(w, &w);
    d.Open();
    QVERIFY(!d.isVisible());
    Wavy(w, 2, 20, 0, 0);
    PictureFile(w, "hintergrund-rosa.png");
    d.Open();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.Box(BrightnessDialog::Brightness)->value(), 0.0);
  }

  // Closing the brightness or the opacity dialog by any means enables the document control,
  // whoever disabled it.
  void closingEnablesTheDocument_data() {
    // Two dialogs times three ways of closing gives six rows.
    QTest::addColumn<bool>("opacity");
    QTest::addColumn<QString>("way");
    for (bool opacity : {false, true})
      for (const char* way : {"OK", "close button", "Escape"})
        QTest::addRow("%s, %s", opacity ? "Alpha" : "Helligkeit", way) << opacity << way;
  }

  void closingEnablesTheDocument() {
    QFETCH(bool, opacity);
    QFETCH(QString, way);
    MainWindow w;
    BrightnessDialog bright(w, &w);
    OpacityDialog alpha(w, &w);
    PictureFile(w, "hintergrund-rosa.png");
    QDialog* d = &bright;
    QPushButton* ok = Child<QPushButton>(&bright, "okButton");
    if (opacity) {
      d = &alpha;
      ok = Child<QPushButton>(&alpha, "okButton");
      // The opacity dialog needs a selection to open, and the picture added above provides it.
      alpha.Open();
      // The opacity dialog disables the document control while it is open.
      QVERIFY(!w.View().isEnabled());
    } else {
      bright.Open();
      // The brightness dialog leaves it usable.
      QVERIFY(w.View().isEnabled());
      // The main window disables the document control itself here, so the test checks that closing
      // enables it whoever turned it off.
      w.SetDocumentEnabled(false);
    }
    QVERIFY(d->isVisible());
    if (way == "OK")
      ok->click();
    else if (way == "Escape")
      QTest::keyClick(d, Qt::Key_Escape);
    else
      QVERIFY(d->close());
    QVERIFY(!d->isVisible());
    QVERIFY(w.View().isEnabled());
  }

  // The first selected shape is a picture and the second a round text, so the value crosses
  // classes. The box shows its starting 100 % before anything is loaded.
  void opacityGivesEverySelectedShapeTheFirstOnesValue() {
    MainWindow w;
    OpacityDialog d(w, &w);
    dtp::TdtpShape* first = PictureFile(w, "hintergrund-rosa.png");
    dtp::TdtpShape* second = Round(w, 20);
    dtp::TdtpShape* unselected = Wavy(w, 2, 20, 0, 0, false);
    first->SetMasterAlpha(100);
    QCOMPARE(second->MasterAlpha(), 255);
    QCOMPARE(Child<SpinBox>(&d, "masterAlpha")->value(), 100.0);

    d.Open();
    QVERIFY(d.isVisible());
    QVERIFY(!w.UpdateGuard());
    // 100 of 255 shows as 39 %; the others get the first one's own value, not 39 % of 255.
    QCOMPARE(Child<SpinBox>(&d, "masterAlpha")->value(), 39.0);
    QCOMPARE(first->MasterAlpha(), 100);
    QCOMPARE(second->MasterAlpha(), 100);
    QCOMPARE(unselected->MasterAlpha(), 255);
    // The view stays disabled for as long as the opacity dialog is open.
    QVERIFY(!w.View().isEnabled());

    // The step takes 39 to 38, and each selected shape gets 38 % on the 0 to 255 scale.
    Child<SpinBox>(&d, "masterAlpha")->stepDown();
    QCOMPARE(first->MasterAlpha(), dtp::card::PercentToAlpha(38));
    QCOMPARE(second->MasterAlpha(), dtp::card::PercentToAlpha(38));

    // The loading and the change are one undo step for all shapes.
    Child<QPushButton>(&d, "okButton")->click();
    QVERIFY(!d.isVisible());
    QVERIFY(w.View().isEnabled());
    // One undo takes back both the loading, which had set the second shape to 100, and the step to
    // 38 %. The second shape is back at 255.
    QVERIFY(w.Card().Undo());
    QCOMPARE(first->MasterAlpha(), 100);
    QCOMPARE(second->MasterAlpha(), 255);

    // With the dialog already standing for the first shape's value (97, it does not follow
    // the undo), loading changes nothing.
    first->SetMasterAlpha(dtp::card::PercentToAlpha(38));
    d.Open();
    QVERIFY(d.isVisible());
    QCOMPARE(second->MasterAlpha(), 255);
    Child<QPushButton>(&d, "okButton")->click();
    QVERIFY(w.View().isEnabled());
  }

  void opacityOpensOnlyWithASelection() {
    MainWindow w;
    OpacityDialog d(w, &w);
    Round(w, 20, false);
    d.Open();
    QVERIFY(!d.isVisible());
    QVERIFY(w.View().isEnabled());
    // Opening did not happen, so the box keeps its starting value.
    QCOMPARE(Child<SpinBox>(&d, "masterAlpha")->value(), 100.0);
    // Any kind of shape: a circle has opacity too.
    dtp::TdtpShape* circle = Put(w, dtp::card::MakeVectorShape(dtp::card::TVectorKind::Circle));
    d.Open();
    QVERIFY(d.isVisible());
    QCOMPARE(Child<SpinBox>(&d, "masterAlpha")->value(), 100.0);
    QCOMPARE(circle->MasterAlpha(), 255);
  }

  void openersDoNothingWhileTheGuardIsSet() {
    MainWindow w;
    WaveDialog wave(w, &w);
    AngleDialog angle(w, &w);
    BrightnessDialog bright(w, &w);
    OpacityDialog alpha(w, &w);
    dtp::TdtpWavyText* wavy = Wavy(w, 3, 30, 0, 0);
    dtp::TdtpShape* picture = PictureFile(w, "hintergrund-rosa.png");
    picture->SetMasterAlpha(100);
    BC(picture)->SetBrightness(50);

    // While the guard is set, none of the four openers shows its dialog.
    w.SetUpdateGuard(true);
    wave.Open();
    OpenRounding(w, wave, angle);
    bright.Open();
    alpha.Open();
    QVERIFY(w.UpdateGuard());
    for (QDialog* d : std::initializer_list<QDialog*>{&wave, &angle, &bright, &alpha})
      QVERIFY(!d->isVisible());
    // No target was taken and no values were loaded. The picture's 50 and 100 would otherwise have
    // reached the boxes, and the wavy text would have taken the picture's opacity.
    QVERIFY(!wave.Target().IsSet());
    QCOMPARE(Child<SpinBox>(&wave, "waveXAmplitude")->value(), 2.0);
    QCOMPARE(bright.Box(BrightnessDialog::Brightness)->value(), 0.0);
    QCOMPARE(Child<SpinBox>(&alpha, "masterAlpha")->value(), 100.0);
    QCOMPARE(wavy->MasterAlpha(), 255);
    // A blocked opacity opener does not disable the view either.
    QVERIFY(w.View().isEnabled());
    w.SetUpdateGuard(false);
  }

  void openersDoNothingWhileTheDialogIsVisible() {
    MainWindow w;
    WaveDialog wave(w, &w);
    AngleDialog angle(w, &w);
    BrightnessDialog bright(w, &w);
    OpacityDialog alpha(w, &w);
    dtp::TdtpWavyText* firstText = Wavy(w, 3, 30, 0, 0);
    dtp::TdtpShape* firstPicture = PictureFile(w, "hintergrund-rosa.png", false);
    wave.Open();
    QVERIFY(wave.isVisible());

    // Another wavy text becomes the first selected one: the open dialog keeps its target
    // and its values.
    firstText->SetSelected(false);
    // The new text is selected and the first is not, so a reload would have taken 7.
    dtp::TdtpWavyText* secondText = Wavy(w, 7, 70, 0, 0);
    wave.Open();
    OpenRounding(w, wave, angle);
    QCOMPARE(wave.Target().Get(w.Card()), firstText);
    QCOMPARE(Child<SpinBox>(&wave, "waveXAmplitude")->value(), 3.0);
    QVERIFY(!angle.isVisible());
    secondText->SetSelected(false);

    firstPicture->SetSelected(true);
    // 102 / 255 = 40 % and 51 / 255 = 20 %, so the boxes read 40 and 20 once the dialogs open.
    firstPicture->SetMasterAlpha(102);
    BC(firstPicture)->SetBrightness(51);
    bright.Open();
    alpha.Open();
    QCOMPARE(bright.Box(BrightnessDialog::Brightness)->value(), 20.0);
    QCOMPARE(Child<SpinBox>(&alpha, "masterAlpha")->value(), 40.0);
    BC(firstPicture)->SetBrightness(-40);
    firstPicture->SetMasterAlpha(60);
    // Both dialogs are already visible, so these calls load nothing. The picture keeps 60 because
    // no reload wrote the first shape's value back.
    bright.Open();
    alpha.Open();
    QCOMPARE(bright.Box(BrightnessDialog::Brightness)->value(), 20.0);
    QCOMPARE(Child<SpinBox>(&alpha, "masterAlpha")->value(), 40.0);
    QCOMPARE(firstPicture->MasterAlpha(), 60);
    QVERIFY(!w.UpdateGuard());
  }

  void guardedActionsWaitForTheGuard() {
    MainWindow w;
    WaveDialog wave(w, &w);
    AngleDialog angle(w, &w);
    BrightnessDialog bright(w, &w);
    OpacityDialog alpha(w, &w);
    dtp::TdtpWavyText* wavy = Wavy(w, 3, 30, 0, 0);
    dtp::TdtpCurvedText* curved = Round(w, 20);
    dtp::TdtpShape* picture = PictureFile(w, "hintergrund-rosa.png");

    // None of the dialogs is open. Changes made while the guard is set must not reach the shapes.
    w.SetUpdateGuard(true);
    Child<SpinBox>(&wave, "waveXAmplitude")->setValue(9);
    Child<SpinBox>(&angle, "curveAngle")->setValue(100);
    bright.Box(BrightnessDialog::Brightness)->setValue(-50);
    bright.ResetButton(BrightnessDialog::Contrast)->click();
    QCOMPARE(wavy->WaveX().Amplitude(), 3.0f);
    QCOMPARE(curved->CurveAngle(), 20.0f);
    QCOMPARE(BC(picture)->Brightness(), 0.0f);
    // The opacity box does not honour the guard.
    Child<SpinBox>(&alpha, "masterAlpha")->setValue(77);
    // Worked through: 77 % of 255 = 196.35, stored as 196. It reaches all three selected shapes.
    QCOMPARE(wavy->MasterAlpha(), 196);
    QCOMPARE(curved->MasterAlpha(), 196);
    QCOMPARE(picture->MasterAlpha(), 196);
    QVERIFY(w.UpdateGuard());
    w.SetUpdateGuard(false);
  }

  // Each slider and its number field show the same value whichever of them is moved, and the
  // shapes get that value on their own scale.
  void sliderAndFieldAgree_data() {
    // Each row gives a value to set through the slider and another to type. Both lie inside that
    // row's range and differ from each other.
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("bySlider");
    QTest::addColumn<int>("byField");
    QTest::newRow("Deckkraft") << "masterAlpha" << 50 << 73;
    QTest::newRow("Helligkeit") << "brightness" << -40 << 65;
    QTest::newRow("Kontrast") << "contrast" << 30 << -55;
    QTest::newRow("Farbton") << "hue" << -120 << 45;
    QTest::newRow("Farbsättigung") << "saturation" << -100 << 100;
    QTest::newRow("Farbhelligkeit") << "lightness" << 7 << -7;
  }

  void sliderAndFieldAgree() {
    QFETCH(QString, field);
    QFETCH(int, bySlider);
    QFETCH(int, byField);
    MainWindow w;
    BrightnessDialog bright(w, &w);
    OpacityDialog alpha(w, &w);
    dtp::TdtpShape* picture = PictureFile(w, "hintergrund-rosa.png");
    // The opacity field lives in the opacity dialog, and every other field in the brightness
    // dialog.
    QDialog& d = field == "masterAlpha" ? static_cast<QDialog&>(alpha) : bright;
    field == "masterAlpha" ? alpha.Open() : bright.Open();
    QVERIFY(d.isVisible());
    // Each slider is found by its field's name with "Slider" appended.
    auto* box = Child<SpinBox>(&d, qPrintable(field));
    auto* slider = Child<QSlider>(&d, qPrintable(field + "Slider"));
    // What the picture holds of the property, and what it should for a shown value.
    const auto held = [&]() -> double {
      if (field == "masterAlpha") return picture->MasterAlpha();
      if (field == "brightness") return BC(picture)->Brightness();
      if (field == "contrast") return BC(picture)->Contrast();
      if (field == "hue") return HSL(picture)->Hue();
      if (field == "saturation") return HSL(picture)->Saturation();
      return HSL(picture)->Lightness();
    };
    const auto expected = [&](int shown) -> double {
      if (field == "masterAlpha") return dtp::card::PercentToAlpha(shown);
      if (field == "brightness") return dtp::card::PercentToBrightness(shown);
      if (field == "contrast") return dtp::card::PercentToContrast(shown);
      if (field == "hue") return dtp::card::DegreesToHue(shown);
      return dtp::card::PercentToOffset(shown);
    };
    // Before anything moves, the slider sits on the box's value rounded to an integer.
    QCOMPARE(slider->value(), qRound(box->value()));

    slider->setValue(bySlider);
    QCOMPARE(box->value(), double(bySlider));
    QCOMPARE(held(), expected(bySlider));

    box->setValue(byField);
    QCOMPARE(slider->value(), byField);
    QCOMPARE(held(), expected(byField));

    // Dragging changes the card at every step, not only when let go.
    slider->setSliderDown(true);
    slider->setValue(bySlider);
    QCOMPARE(held(), expected(bySlider));
    slider->setSliderDown(false);
    // After release, the box still shows the value the slider was dragged to.
    QCOMPARE(box->value(), double(bySlider));
    // accept() closes the dialog the way OK does.
    d.accept();
  }

  // Whatever the dialog changed while it was open is one undo step; "Abbrechen" leaves the card
  // as it was, a saved card saved.
  void oneUndoStepPerDialog_data() {
    // Each dialog is tried with OK and with "Abbrechen", four rows in all.
    QTest::addColumn<bool>("opacity");
    QTest::addColumn<bool>("ok");
    for (bool opacity : {true, false})
      for (bool ok : {true, false})
        QTest::addRow("%s, %s", opacity ? "Deckkraft" : "Helligkeit", ok ? "OK" : "Abbrechen")
            << opacity << ok;
  }

  void oneUndoStepPerDialog() {
    QFETCH(bool, opacity);
    QFETCH(bool, ok);
    MainWindow w;
    BrightnessDialog bright(w, &w);
    OpacityDialog alpha(w, &w);
    dtp::TdtpShape* first = PictureFile(w, "hintergrund-rosa.png");
    dtp::TdtpShape* second = PictureFile(w, "herz.emf");
    first->SetMasterAlpha(200);
    SetColours(first, {10, 1.5f, 0.1f, 0.2f, 0.3f});
    // The card is marked saved here, so "unsaved changes" afterwards can only come from the
    // dialog.
    w.Card().SetModified(false);
    const int64_t before = w.Card().UndoPosition();
    // Flattens both shapes' opacity and then each picture's five colours into twelve numbers, so
    // one comparison covers every property either dialog can touch.
    const auto state = [&] {
      QList<float> all{float(first->MasterAlpha()), float(second->MasterAlpha())};
      for (dtp::TdtpShape* s : {first, second})
        for (float v : Colours(s)) all << v;
      return all;
    };
    const QList<float> original = state();

    QDialog& d = opacity ? static_cast<QDialog&>(alpha) : bright;
    opacity ? alpha.Open() : bright.Open();
    QVERIFY(d.isVisible());
    if (opacity) {
      auto* slider = Child<QSlider>(&d, "masterAlphaSlider");
      // Three slider moves are three separate writes, yet OK must leave only one undo step.
      for (int v : {70, 60, 50}) slider->setValue(v);
    } else {
      Child<QSlider>(&d, "brightnessSlider")->setValue(30);
      Child<QSlider>(&d, "brightnessSlider")->setValue(35);
      // A box change and a reset come on top of the slider moves, so changes from three different
      // controls have to fold into one step.
      bright.Box(BrightnessDialog::Saturation)->setValue(-60);
      bright.ResetButton(BrightnessDialog::Hue)->click();
    }
    const QList<float> changed = state();
    QVERIFY(changed != original);
    QVERIFY(w.Card().HasUnsavedChanges());

    // The button is chosen by the row: OK keeps the changes and "Abbrechen" leaves the card as it
    // was.
    Child<QPushButton>(&d, ok ? "okButton" : "cancelButton")->click();
    QVERIFY(!d.isVisible());
    if (!ok) {
      // Cancel adds no undo step and leaves nothing to redo. The card counts as saved again
      // because it was saved before.
      QCOMPARE(state(), original);
      QCOMPARE(w.Card().UndoPosition(), before);
      QVERIFY(!w.Card().CanRedo());
      QVERIFY(!w.Card().HasUnsavedChanges());
      return;
    }
    QCOMPARE(state(), changed);
    // OK adds exactly one step. Undoing it returns the card to its saved state, and redoing it
    // brings the changes back.
    QCOMPARE(w.Card().UndoPosition(), before + 1);
    QVERIFY(w.Card().Undo());
    QCOMPARE(state(), original);
    QVERIFY(!w.Card().HasUnsavedChanges());
    QVERIFY(w.Card().Redo());
    QCOMPARE(state(), changed);
  }

  // "Abbrechen" of the brightness dialog, which leaves the card usable, gives the pictures
  // their values back even when something else was done on the card in between (which
  // stays done).
  void brightnessCancelAfterOtherChangesRestoresThePictures() {
    MainWindow w;
    BrightnessDialog d(w, &w);
    dtp::TdtpShape* picture = PictureFile(w, "hintergrund-rosa.png");
    SetColours(picture, {10, 1.5f, 0.1f, 0.2f, 0.3f});
    d.Open();
    d.Box(BrightnessDialog::Contrast)->setValue(80);
    // A move made on the card while the dialog is open. It is not the dialog's own change and must
    // survive the cancel.
    picture->SetDocLeft(picture->DocLeft() + 5);
    const float left = picture->DocLeft();
    d.Box(BrightnessDialog::Lightness)->setValue(-10);
    Child<QPushButton>(&d, "cancelButton")->click();
    QCOMPARE(Colours(picture), (std::array<float, 5>{10, 1.5f, 0.1f, 0.2f, 0.3f}));
    QCOMPARE(picture->DocLeft(), left);
  }

  // A black rectangle at 50 % "Deckkraft" prints as middle grey on white paper.
  void halfOpacityPrintsHalfGrey() {
    MainWindow w;
    OpacityDialog d(w, &w);
    // Put selects the rectangle, so the opacity dialog opens for it.
    dtp::TdtpShape* box = Put(w, dtp::card::MakeVectorShape(dtp::card::TVectorKind::Rectangle));
    dtp::card::SetFillColorOf(box, dtp::clBlack);
    box->SetDocSize(40, 30);
    d.Open();
    QVERIFY(d.isVisible());
    Child<SpinBox>(&d, "masterAlpha")->setValue(50);
    Child<QPushButton>(&d, "okButton")->click();
    // Worked through: 50 % of 255 = 127.5, stored as 128.
    QCOMPARE(box->MasterAlpha(), 128);

    dtp::TdtpDocument sheet;
    dtp::card::PrepareSheetDocument(sheet);
    dtp::card::ApplyPrintSettings(sheet, w.Settings());
    bool printed = false;
    // The page is looked for on the outside sheet first and then on the inside sheet. The first
    // sheet that shows it is checked.
    for (auto side : {dtp::card::ssOutside, dtp::card::ssInside})
      if (!printed && dtp::card::BuildSheet(w.Card(), w.CardFormat(), side, sheet)) {
        // The resolution passed to the renderer, in pixels per document unit. The area check below
        // squares it.
        constexpr float kDpm = 4;
        dtp::TBitmap32 paper;
        dtp::card::RenderPageAsPrinted(*sheet.Pages(0), kDpm, paper);
        // The rectangle's inside: the darkest pixels of the sheet, and plenty of them.
        int darkest = 255, inside = 0;
        for (int y = 0; y < paper.Height(); ++y)
          for (int x = 0; x < paper.Width(); ++x)
            darkest = std::min(darkest, qRed(QRgb(paper.Pixel(x, y))));
        for (int y = 0; y < paper.Height(); ++y)
          for (int x = 0; x < paper.Width(); ++x) {
            const QRgb p = QRgb(paper.Pixel(x, y));
            // A pixel counts when it is grey and within 2 of the darkest red value; the comparison
            // result is added as 0 or 1.
            inside += qRed(p) <= darkest + 2 && qGreen(p) == qRed(p) && qBlue(p) == qRed(p);
          }
        // An all-white render means the page lies on the other sheet, so the loop tries that one.
        if (darkest == 255) continue; // the page is not on this sheet
        printed = true;
        // Half-opaque black over white is near 255 / 2 ≈ 128, and the range allows for blending.
        QVERIFY2(darkest >= 120 && darkest <= 135, qPrintable(QString::number(darkest)));
        // The rectangle covers 40 × 30 × 4 × 4 = 19200 pixels, so more than 15360 must be that
        // grey.
        QVERIFY2(inside > 0.8 * 40 * 30 * kDpm * kDpm, qPrintable(QString::number(inside)));
      }
    QVERIFY(printed);
  }

  void aFailedLoadingClearsTheGuard() {
    MainWindow w;
    OpacityDialog d(w, &w);
    Put(w, std::make_unique<TFailingShape>());
    QString text, details;
    // The answer is given in advance, so the message box that the failing load raises is answered
    // and its text and details are captured.
    AnswerMessageBox(QMessageBox::Ok, &text, nullptr, &details);
    d.Open();
    QCOMPARE(text, QString("Der Befehl konnte nicht ausgeführt werden."));
    QCOMPARE(details, QString("Deckung kaputt"));
    // After the failed load, the guard is clear, the dialog is hidden, and the view is enabled
    // again, although the opacity dialog would have disabled it while open.
    QVERIFY(!w.UpdateGuard());
    QVERIFY(!d.isVisible());
    QVERIFY(w.View().isEnabled());
  }
};

// Creates the application object and runs each private slot. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(AdjustDialogsTest)
#include "adjust_dialogs_test.moc"
