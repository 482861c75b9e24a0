// The frame dialog "Rahmen" with the real main window as its host, on texts and pictures
// made as the insert commands make them: what it loads, what each control does to the frame
// target, the chains between its controls, "Abbrechen", and a target that left the page.
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/card/app_folder.h"
#include "app/card/card_objects.h"
#include "app/card/page_raster.h"
#include "app/ui/dialogs/frame_dialog.h"
#include "app/ui/view/document_view.h"
#include "app/ui/widgets/color_box.h"
#include "app/ui/widgets/color_picker.h"
#include "app/ui/widgets/file_label.h"
#include "app/ui/widgets/spin_box.h"
#include "card_fixture.h"
#include "dialog_fixture.h"
#include "engine/engine_classes.h"

using namespace kartolino;
using namespace kartolino::test;
using dtp::card::SlotEffect;

namespace {

dtp::TdtpShape* Text(MainWindow& w, bool selected = true) {
  return Put(w, dtp::card::MakeText({}), selected);
}

dtp::TdtpFrameEffect* F(dtp::TdtpShape* s) {
  return SlotEffect<dtp::TdtpFrameEffect>(s, dtp::card::TFrameSlot::Frame);
}
dtp::TdtpShadowEffect* H(dtp::TdtpShape* s) {
  return SlotEffect<dtp::TdtpShadowEffect>(s, dtp::card::TFrameSlot::Shadow);
}
dtp::TdtpGradientEffect* G(dtp::TdtpShape* s) {
  return SlotEffect<dtp::TdtpGradientEffect>(s, dtp::card::TFrameSlot::Gradient);
}
dtp::TdtpTextureEffect* X(dtp::TdtpShape* s) {
  return SlotEffect<dtp::TdtpTextureEffect>(s, dtp::card::TFrameSlot::Texture);
}

// A frame whose every value differs from the dialog's initial ones.
void Dress(dtp::TdtpShape* s) {
  F(s)->SetFrameColor(0x123456);
  F(s)->SetFillColor(0x00FF00);
  F(s)->SetFillAlpha(100);
  F(s)->SetFrameSpacing(3);
  F(s)->SetFrameWidth(4);
  F(s)->SetFrameRadius(5);
  F(s)->SetEnabled(true);
  H(s)->SetEnabled(true);
  H(s)->SetIntensity(6);
  H(s)->SetBlur(5);
  H(s)->SetDeltaX(-3);
  H(s)->SetDeltaY(4);
  G(s)->SetColor1(0xFF332211);
  G(s)->SetColor2(0xFF665544);
  X(s)->SetTiled(false);
}

// Everything "Abbrechen" gives back, as text for comparing.
QString State(dtp::TdtpShape* s) {
  return QString("frame %1 %2 %3 %4 %5 %6 %7 shadow %8 %9 %10 %11 %12 gradient %13 %14 %15 "
                 "texture %16 %17")
      .arg(F(s)->FrameColor())
      .arg(F(s)->FillColor())
      .arg(F(s)->FillAlpha())
      .arg(F(s)->FrameSpacing())
      .arg(F(s)->FrameWidth())
      .arg(F(s)->FrameRadius())
      .arg(F(s)->Enabled())
      .arg(H(s)->Enabled())
      .arg(H(s)->DeltaX())
      .arg(H(s)->DeltaY())
      .arg(H(s)->Blur())
      .arg(H(s)->Intensity())
      .arg(G(s)->Color1(), 0, 16)
      .arg(G(s)->Color2(), 0, 16)
      .arg(G(s)->Enabled())
      .arg(X(s)->Tiled())
      .arg(X(s)->Enabled());
}

std::string ClipArt(const char* name) {
  return dtp::card::AppFolder() + "img/" + name;
}

bool Dark(QRgb c) {
  return qRed(c) < 96 && qGreen(c) < 96 && qBlue(c) < 96;
}

} // namespace

class FrameDialogTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;

private slots:
  void init() { ResetSettings(); }

  void looksAsDescribed() {
    auto w = ShownWindow();
    FrameDialog d(*w, w.get());
    QCOMPARE(d.windowTitle(), QString("Rahmen"));
    QVERIFY(d.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(d.windowType(), Qt::Tool);
    QVERIFY(!d.isModal());
    QVERIFY(d.Fill().ColorKind->isChecked());
    QCOMPARE(Child<SpinBox>(&d, "spacing")->value(), 2.0);
    QCOMPARE(Child<SpinBox>(&d, "width")->value(), 1.0);
    QCOMPARE(Child<SpinBox>(&d, "radius")->value(), 2.0);
    // The frame's opacity in percent.
    QCOMPARE(Child<SpinBox>(&d, "fillAlpha")->maximum(), 100.0);
    QCOMPARE(Child<SpinBox>(&d, "fillAlpha")->suffix(), QString(" %"));
    for (const char* name : {"spacing", "width", "radius", "blur", "deltaX", "deltaY"})
      QCOMPARE(Child<SpinBox>(&d, name)->suffix(), QString(" mm"));
    QCOMPARE(Child<SpinBox>(&d, "fillAlpha")->decimals(), 0);
    QCOMPARE(d.Shadow().DeltaX->minimum(), -10.0);
    QCOMPARE(d.Fill().Method->itemText(2), QString("Farbe 1 → Farbe 2 → Farbe 1"));
    QCOMPARE(d.Fill().Direction->count(), 9);
    QCOMPARE(d.Fill().Direction->itemText(8), QString("Mitte"));
    QVERIFY(d.Fill().Color->HasCustomEntry());
    QVERIFY(Child<QPushButton>(&d, "okButton")->isDefault());
    QCOMPARE(Child<QPushButton>(&d, "cancelButton")->text(), QString("Abbrechen"));
  }

  // The colour boxes hold any colour, tell only real changes, and offer the colour dialog
  // as their last entry (its Cancel keeps the colour).
  void colourBoxHoldsAnyColour() {
    ColorBox box(nullptr, true);
    QSignalSpy changed(&box, &ColorBox::colorChanged);
    const int standard = box.count();
    box.SetColor(0x563412);
    QCOMPARE(box.count(), standard + 1);
    QCOMPARE(box.currentText(), QString("#123456"));
    box.SetColor(0x563412);
    box.ShowColor(0x0000FF); // a standard colour: the extra entry goes
    QCOMPARE(box.count(), standard);
    QCOMPARE(box.currentText(), QString("Rot"));
    QCOMPARE(changed.count(), 1);
    box.setCurrentIndex(0); // the user chooses black
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().at(0).value<dtp::TColor>(), dtp::clBlack);

    WhenModal<QColorDialog>([](QColorDialog* c) { c->reject(); });
    box.setCurrentIndex(box.CustomEntryIndex());
    QCOMPARE(box.Color(), dtp::clBlack);
    QCOMPARE(box.currentIndex(), 0);
    WhenModal<QColorDialog>([](QColorDialog* c) {
      // The desktop's colour dialog where there is one (the tests run Qt's own).
      QVERIFY(!c->testOption(QColorDialog::DontUseNativeDialog));
      c->setCurrentColor(QColor(1, 2, 3));
      c->accept();
    });
    box.setCurrentIndex(box.CustomEntryIndex());
    QCOMPARE(box.Color(), 0x030201);
    QCOMPARE(changed.count(), 3);

    // System colours keep their value and show their current RGB.
    box.SetColor(dtp::clBtnFace);
    QCOMPARE(box.Color(), dtp::clBtnFace);
    QCOMPARE(FromQColor(ToQColor(dtp::clBtnFace)), dtp::ColorToRGB(dtp::clBtnFace));
    QCOMPARE(ToColor32(dtp::clBtnFace) >> 24, 0xFFu);
    QCOMPARE(FromColor32(0x80102030u), 0x302010);
  }

  // Texts, text blocks and pictures load; any other shape leaves the dialog without a
  // target, and the dialog opens all the same.
  void opensOnTheFirstSelectedShape_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loads");
    QTest::newRow("text") << "text" << true;
    QTest::newRow("text block") << "block" << true;
    QTest::newRow("picture") << "picture" << true;
    QTest::newRow("clip-art") << "clip-art" << true;
    QTest::newRow("circle") << "circle" << false;
    QTest::newRow("nothing selected") << "" << false;
  }

  void opensOnTheFirstSelectedShape() {
    QFETCH(QString, kind);
    QFETCH(bool, loads);
    auto w = ShownWindow();
    dtp::TdtpShape* s = nullptr;
    if (kind == "text") s = Text(*w);
    if (kind == "block") s = Put(*w, dtp::card::MakeTextBlock({}));
    if (kind == "picture")
      s = Put(*w, dtp::card::MakePicture(TextureFile("holz.jpg").toStdString()));
    if (kind == "clip-art") s = Put(*w, dtp::card::MakePicture(ClipArt("herz.emf")));
    if (kind == "circle") s = Put(*w, dtp::card::MakeVectorShape(dtp::card::TVectorKind::Circle));
    if (loads) Dress(s);
    const QString before = loads ? State(s) : QString();
    FrameDialog d(*w, w.get());
    d.Open();
    QVERIFY(d.isVisible());
    QVERIFY(!w->UpdateGuard());
    QCOMPARE(d.Target().IsSet(), loads);
    if (!loads) {
      // Without a target the controls change nothing.
      d.Fill().TextureKind->click();
      Child<QCheckBox>(&d, "frameOn")->click();
      return;
    }
    QCOMPARE(State(s), before); // loading changes nothing
    QCOMPARE(Child<ColorBox>(&d, "frameColor")->Color(), 0x123456);
    QCOMPARE(d.Fill().Color->Color(), 0x00FF00);
    QCOMPARE(d.Fill().Color1->Color(), 0x112233);
    QCOMPARE(d.Fill().Color2->Color(), 0x445566);
    QCOMPARE(Child<SpinBox>(&d, "fillAlpha")->value(), 39.0); // 100 of 255
    QCOMPARE(Child<SpinBox>(&d, "spacing")->value(), 3.0);
    QCOMPARE(Child<SpinBox>(&d, "width")->value(), 4.0);
    QCOMPARE(Child<SpinBox>(&d, "radius")->value(), 5.0);
    QVERIFY(Child<QCheckBox>(&d, "frameOn")->isChecked());
    QVERIFY(!d.Fill().Tiled->isChecked());
    QVERIFY(d.Shadow().On->isChecked());
    QCOMPARE(d.Shadow().Intensity->value(), 6.0);
    QCOMPARE(d.Shadow().Blur->value(), 5.0);
    QCOMPARE(d.Shadow().DeltaX->value(), -3.0);
    QCOMPARE(d.Shadow().DeltaY->value(), 4.0);
    QCOMPARE(d.Fill().File->FileName(), QString::fromStdString(dtp::card::DefaultTextureFile()));
  }

  void openerWaitsForTheGuardAndAnOpenDialog() {
    auto w = ShownWindow();
    dtp::TdtpShape* first = Text(*w);
    FrameDialog d(*w, w.get());
    w->SetUpdateGuard(true);
    d.Open();
    QVERIFY(!d.isVisible());
    w->SetUpdateGuard(false);
    d.Open();
    QVERIFY(d.isVisible());
    // Open again while visible: the target stays the first text.
    first->SetSelected(false);
    dtp::TdtpShape* second = Text(*w);
    d.Open();
    QVERIFY(d.Target().Get(w->Card()) == first);
    QVERIFY(d.Target().Get(w->Card()) != second);
  }

  // The controls act on the target, through the chains between them.
  void fillKindsAndSwitches() {
    auto w = ShownWindow();
    dtp::TdtpShape* s = Text(*w);
    FrameDialog d(*w, w.get());
    d.Open();
    QVERIFY(!F(s)->Enabled());

    // "Textur" switches the frame on and replaces the fill colour by the mark.
    d.Fill().TextureKind->click();
    QVERIFY(Child<QCheckBox>(&d, "frameOn")->isChecked());
    QVERIFY(F(s)->Enabled());
    QVERIFY(X(s)->Enabled());
    QVERIFY(!G(s)->Enabled());
    QCOMPARE(F(s)->FillColor(), dtp::card::kFillMarkColor);
    QVERIFY(d.Fill().Color->Color() != dtp::card::kFillMarkColor); // the mark is no colour

    // The shadow switched on; unticking the frame takes it away.
    d.Shadow().On->click();
    QVERIFY(H(s)->Enabled());
    Child<QCheckBox>(&d, "frameOn")->click();
    QVERIFY(!F(s)->Enabled());
    QVERIFY(!H(s)->Enabled());
    QVERIFY(!d.Shadow().On->isChecked());

    // Ticking the shadow with the frame off brings the frame back.
    d.Shadow().On->click();
    QVERIFY(H(s)->Enabled());
    QVERIFY(F(s)->Enabled());
    QVERIFY(Child<QCheckBox>(&d, "frameOn")->isChecked());

    // "Farbe" takes the gradient and texture away and uses the box's colour.
    d.Fill().Color->SetColor(0x0000FF00);
    d.Fill().ColorKind->click();
    QVERIFY(!X(s)->Enabled());
    QVERIFY(!G(s)->Enabled());
    QCOMPARE(F(s)->FillColor(), 0x0000FF00);

    // "Farbverlauf" with the two boxes' colours, opaque.
    d.Fill().Color1->ShowColor(0x0000FF);
    d.Fill().Color2->ShowColor(0xFF0000);
    d.Fill().GradientKind->click();
    QVERIFY(G(s)->Enabled());
    QVERIFY(!X(s)->Enabled());
    QCOMPARE(G(s)->Color1(), 0xFFFF0000u);
    QCOMPARE(G(s)->Color2(), 0xFF0000FFu);
    QCOMPARE(F(s)->FillColor(), dtp::card::kFillMarkColor);

    // The frame's own values.
    Child<SpinBox>(&d, "spacing")->setValue(7);
    Child<ColorBox>(&d, "frameColor")->SetColor(0x808080);
    Child<SpinBox>(&d, "fillAlpha")->setValue(30);
    d.Shadow().Blur->setValue(3);
    QCOMPARE(F(s)->FrameSpacing(), 7.0f);
    QCOMPARE(F(s)->FrameColor(), 0x808080);
    QCOMPARE(F(s)->FillAlpha(), 77); // 30 %
    QCOMPARE(H(s)->Blur(), 3.0f);
    Child<QPushButton>(&d, "okButton")->click();
    QVERIFY(!d.isVisible());
  }

  // Loading a frame that is off, after a use that showed frame "Ein" ticked, unticks the
  // box: its action switches the new target's frame shadow off, and "Abbrechen" gives it back.
  void loadingAFrameThatIsOff_data() {
    QTest::addColumn<bool>("previousTicked");
    QTest::newRow("after frame on") << true;
    QTest::newRow("after frame off") << false;
  }

  void loadingAFrameThatIsOff() {
    QFETCH(bool, previousTicked);
    auto w = ShownWindow();
    dtp::TdtpShape* first = Text(*w);
    F(first)->SetEnabled(previousTicked);
    FrameDialog d(*w, w.get());
    d.Open();
    Child<QPushButton>(&d, "okButton")->click();
    QCOMPARE(Child<QCheckBox>(&d, "frameOn")->isChecked(), previousTicked);

    first->SetSelected(false);
    dtp::TdtpShape* s = Text(*w);
    H(s)->SetEnabled(true);
    d.Open();
    QVERIFY(!Child<QCheckBox>(&d, "frameOn")->isChecked());
    QCOMPARE(H(s)->Enabled(), !previousTicked);
    QCOMPARE(d.Shadow().On->isChecked(), !previousTicked);
    Child<QPushButton>(&d, "cancelButton")->click();
    QVERIFY(H(s)->Enabled());
    QVERIFY(!F(s)->Enabled());
  }

  // With "Farbverlauf" chosen in an earlier use and a white fill loaded, a new fill method
  // keeps the gradient on and the mark colour in the frame and the box; "Abbrechen" gives
  // the rest back but keeps the method.
  void fillMethodAfterAnEarlierGradient() {
    auto w = ShownWindow();
    dtp::TdtpShape* first = Text(*w);
    FrameDialog d(*w, w.get());
    d.Open();
    d.Fill().GradientKind->click();
    Child<QPushButton>(&d, "okButton")->click();

    first->SetSelected(false);
    dtp::TdtpShape* s = Text(*w);
    QCOMPARE(F(s)->FillColor(), dtp::clWhite);
    const QString before = State(s);
    d.Open();
    QVERIFY(d.Fill().GradientKind->isChecked());
    QCOMPARE(d.Fill().Color->Color(), dtp::clWhite);
    d.Fill().Method->setCurrentIndex(2);
    QVERIFY(G(s)->Enabled());
    QVERIFY(!X(s)->Enabled());
    QCOMPARE(G(s)->FillMethod(), 2);
    QCOMPARE(F(s)->FillColor(), dtp::card::kFillMarkColor);
    QCOMPARE(d.Fill().Color->Color(), dtp::clWhite); // the loaded colour stays shown

    d.Fill().Direction->setCurrentIndex(8);
    Child<QPushButton>(&d, "cancelButton")->click();
    QCOMPARE(State(s), before);
    QCOMPARE(G(s)->FillMethod(), 2);
    QCOMPARE(G(s)->Direction(), 8);
  }

  void everySavedValueComesBack() {
    auto w = ShownWindow();
    dtp::TdtpShape* s = Text(*w);
    Dress(s);
    const QString before = State(s);
    FrameDialog d(*w, w.get());
    d.Open();
    d.Fill().TextureKind->click();
    d.Fill().Tiled->click();
    d.Shadow().On->click();
    Child<ColorBox>(&d, "frameColor")->SetColor(dtp::clBlack);
    Child<SpinBox>(&d, "fillAlpha")->setValue(3);
    Child<SpinBox>(&d, "radius")->setValue(0);
    d.Shadow().DeltaY->setValue(-9);
    d.Fill().Color2->SetColor(dtp::clWhite);
    QVERIFY(State(s) != before);
    Child<QPushButton>(&d, "cancelButton")->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(State(s), before);
  }

  void closeButtonKeepsTheChanges() {
    auto w = ShownWindow();
    dtp::TdtpShape* s = Text(*w);
    FrameDialog d(*w, w.get());
    d.Open();
    d.Fill().TextureKind->click();
    d.close();
    QVERIFY(!d.isVisible());
    QVERIFY(F(s)->Enabled());
    QVERIFY(X(s)->Enabled());
  }

  // "..." loads the picture into the frame's texture but leaves it off; "Textur" shows it.
  void browseLoadsThePictureOnly() {
    auto w = ShownWindow();
    dtp::TdtpShape* s = Text(*w);
    FrameDialog d(*w, w.get());
    d.Open();
    const QString file = TextureFile("holz.jpg");
    ChooseFile(file);
    d.Fill().Browse->click();
    QCOMPARE(d.Fill().File->FileName(), file);
    QCOMPARE(QString::fromStdString(X(s)->Texture().FileName()), file);
    QVERIFY(!X(s)->Enabled());
    QVERIFY(d.Fill().ColorKind->isChecked());
    d.Fill().TextureKind->click();
    QVERIFY(X(s)->Enabled());
  }

  // The pickers: the box takes the colour (its action runs), then the picker's kind is
  // chosen.
  void pickersChooseTheirKind() {
    auto w = ShownWindow();
    dtp::TdtpShape* s = Text(*w);
    FrameDialog d(*w, w.get());
    d.Open();
    const auto answer = [](QColor color) {
      WhenModal<QColorDialog>([color](QColorDialog* c) {
        c->setCurrentColor(color);
        c->accept();
      });
    };
    answer(QColor(0x10, 0x20, 0x30));
    d.Fill().Color1Picker->click();
    QVERIFY(d.Fill().GradientKind->isChecked());
    QCOMPARE(G(s)->Color1(), 0xFF102030u);
    QVERIFY(G(s)->Enabled());

    answer(QColor(0x40, 0x50, 0x60));
    d.Fill().Picker->click();
    QVERIFY(d.Fill().ColorKind->isChecked());
    QCOMPARE(F(s)->FillColor(), 0x605040);
    QVERIFY(!G(s)->Enabled());

    answer(QColor(0x70, 0x80, 0x90));
    Child<ColorPicker>(&d, "frameColorPicker")->click();
    QCOMPARE(F(s)->FrameColor(), 0x908070);
  }

  // Entering a kind's controls chooses the kind (the window coming back does not).
  void enteringChoosesTheKind() {
    auto w = ShownWindow();
    dtp::TdtpShape* s = Text(*w);
    FrameDialog d(*w, w.get());
    d.Open();
    const auto enter = [](QWidget* widget, Qt::FocusReason reason) {
      QFocusEvent event(QEvent::FocusIn, reason);
      QApplication::sendEvent(widget, &event);
    };
    enter(d.Fill().Direction, Qt::ActiveWindowFocusReason);
    QVERIFY(d.Fill().ColorKind->isChecked());
    enter(d.Fill().Direction, Qt::TabFocusReason);
    QVERIFY(d.Fill().GradientKind->isChecked());
    QVERIFY(G(s)->Enabled());
    enter(d.Fill().Tiled, Qt::MouseFocusReason);
    QVERIFY(d.Fill().TextureKind->isChecked());
    QVERIFY(X(s)->Enabled());
    enter(d.Fill().Color, Qt::TabFocusReason);
    QVERIFY(d.Fill().ColorKind->isChecked());
    QVERIFY(!X(s)->Enabled());
  }

  // A target that left the page is neither changed nor given back; other shapes are never
  // touched.
  void targetThatLeftThePage() {
    auto w = ShownWindow();
    dtp::TdtpShape* s = Text(*w);
    dtp::TdtpShape* other = Text(*w, false);
    const QString otherBefore = State(other);
    FrameDialog d(*w, w.get());
    d.Open();
    w->Card().RemoveShape(s);
    QVERIFY(!d.Target().Get(w->Card()));
    other->SetSelected(true);
    d.Fill().TextureKind->click();
    d.Shadow().On->click();
    Child<QCheckBox>(&d, "frameOn")->click();
    d.Fill().GradientKind->click();
    Child<SpinBox>(&d, "spacing")->setValue(9);
    Child<QPushButton>(&d, "cancelButton")->click();
    QCOMPARE(State(other), otherBefore);
  }

  // Another card opened while the dialog is up has shapes with the same IDs; the target is
  // none of them.
  void targetOfAnEarlierCard() {
    auto w = ShownWindow();
    dtp::TdtpShape* original = Text(*w);
    Dress(original);
    const int32_t id = original->ID();
    QTemporaryDir dir;
    const QString file = dir.filePath("karte.wqx");
    QVERIFY(w->SaveCardAs(file));
    FrameDialog d(*w, w.get());
    d.Open();
    QVERIFY(w->OpenCard(file));
    dtp::TdtpShape* reopened = w->Card().Shapes(0);
    reopened->SetID(id); // as it may well come out of reading the file
    const QString before = State(reopened);
    reopened->SetSelected(true);
    QVERIFY(!d.Target().Get(w->Card()));
    Child<SpinBox>(&d, "spacing")->setValue(9);
    Child<QCheckBox>(&d, "frameOn")->click();
    Child<QPushButton>(&d, "cancelButton")->click();
    QCOMPARE(State(reopened), before);
    w->Card().SetModified(false);
  }

  // Frame "Ein" draws the frame around a photo and a clip-art alike: in the view and in
  // what the printer gets. The frame's line lies 2 to 3 mm outside the picture's box.
  void frameIsDrawnOnScreenAndInPrint_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("photo") << "photo";
    QTest::newRow("clip-art") << "clip-art";
  }

  void frameIsDrawnOnScreenAndInPrint() {
    QFETCH(QString, kind);
    auto w = ShownWindow();
    dtp::TdtpShape* s =
        Put(*w, dtp::card::MakePicture(kind == "photo" ? TextureFile("holz.jpg").toStdString()
                                                       : ClipArt("herz.emf")));
    dtp::TdtpPage& page = *w->Card().CurrentPage();
    // On the frame's line, left of the picture's middle.
    const float x = s->DocLeft() - 2.5f, y = s->DocTop() + s->DocHeight() / 2;
    const auto onScreen = [&] {
      const dtp::TFloatPoint p = w->Card().DocToScreen({page.DocLeft() + x, page.DocTop() + y});
      return w->View().viewport()->grab().toImage().pixel(qRound(p.X), qRound(p.Y));
    };
    constexpr float kDpm = 10;
    const auto inPrint = [&] {
      dtp::TBitmap32 printed;
      dtp::card::RenderPageAsPrinted(page, kDpm, printed);
      return QRgb(printed.Pixel(int(x * kDpm), int(y * kDpm)));
    };
    QVERIFY(!Dark(onScreen()));
    QVERIFY(!Dark(inPrint()));

    w->Action(Command::Frame)->trigger();
    auto* on = w->FrameEditor().findChild<QCheckBox*>("frameOn");
    QVERIFY(on);
    on->click();
    QVERIFY(on->isChecked());
    QVERIFY(F(s)->Enabled());
    QTRY_VERIFY2(Dark(onScreen()), qPrintable(QString::number(onScreen(), 16)));
    QVERIFY2(Dark(inPrint()), qPrintable(QString::number(inPrint(), 16)));
    w->FrameEditor().reject();
  }

  // The changes go through the effects' setters, so the card can take them back.
  void changesCanBeUndone() {
    auto w = ShownWindow();
    dtp::TdtpShape* s = Text(*w);
    FrameDialog d(*w, w.get());
    d.Open();
    w->Card().ClearUndo();
    d.Shadow().On->click();
    QVERIFY(F(s)->Enabled());
    QVERIFY(H(s)->Enabled());
    QVERIFY(w->Card().CanUndo());
    QVERIFY(w->Card().Undo());
    QVERIFY(!F(s)->Enabled());
    QVERIFY(!H(s)->Enabled());
  }
};

QTEST_MAIN(FrameDialogTest)
#include "frame_dialog_test.moc"
