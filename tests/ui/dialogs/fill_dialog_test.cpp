// The fill and shadow dialog "Füllung und Schatten" with the real main window as its host, on
// texts, vector shapes and pictures made as the insert commands make them: what it loads, the fill
// kinds and the shadow on every selected shape, "Abbrechen" on the fill target alone, a
// texture file that is gone, and the document's input while the dialog is open.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/card/app_folder.h"
#include "app/card/card_objects.h"
#include "app/ui/dialogs/fill_dialog.h"
#include "app/ui/view/document_view.h"
#include "app/ui/view/page_list.h"
#include "app/ui/widgets/color_box.h"
#include "app/ui/widgets/color_picker.h"
#include "app/ui/widgets/file_label.h"
#include "app/ui/widgets/spin_box.h"
#include "card_fixture.h"
#include "dialog_fixture.h"
#include "engine/engine_classes.h"

using namespace kartolino;
using namespace kartolino::test;
using dtp::card::kFillMarkColor;
using dtp::card::SlotEffect;

namespace {

// A fresh window: the dialog disabling the document view must not hand the focus to the page
// list, which would choose a page itself and clear the selection the dialog acts on.
std::unique_ptr<MainWindow> Window() {
  auto w = ShownWindow();
  w->View().setFocus();
  return w;
}

dtp::TdtpShape* Text(MainWindow& w, dtp::TColor color = dtp::clBlack) {
  dtp::card::TTextOptions o;
  o.Style.Color = color;
  return Put(w, dtp::card::MakeText(o));
}

dtp::TdtpShape* Circle(MainWindow& w) {
  return Put(w, dtp::card::MakeVectorShape(dtp::card::TVectorKind::Circle));
}

dtp::TdtpShadowEffect* H(dtp::TdtpShape* s) {
  return SlotEffect<dtp::TdtpShadowEffect>(s, dtp::card::TTextSlot::Shadow);
}
dtp::TdtpGradientEffect* G(dtp::TdtpShape* s) {
  return SlotEffect<dtp::TdtpGradientEffect>(s, dtp::card::TTextSlot::Gradient);
}
dtp::TdtpTextureEffect* X(dtp::TdtpShape* s) {
  return SlotEffect<dtp::TdtpTextureEffect>(s, dtp::card::TTextSlot::Texture);
}

// Everything "Abbrechen" gives back, as text for comparing.
QString State(dtp::TdtpShape* s) {
  return QString("colour %1 shadow %2 %3 %4 %5 %6 gradient %7 %8 %9 %10 %11 texture %12 %13")
      .arg(dtp::card::FillColorOf(s))
      .arg(H(s)->Enabled())
      .arg(H(s)->DeltaX())
      .arg(H(s)->DeltaY())
      .arg(H(s)->Blur())
      .arg(H(s)->Intensity())
      .arg(G(s)->Enabled())
      .arg(G(s)->Color1(), 0, 16)
      .arg(G(s)->Color2(), 0, 16)
      .arg(G(s)->FillMethod())
      .arg(G(s)->Direction())
      .arg(X(s)->Enabled())
      .arg(X(s)->Tiled());
}

void Enter(QWidget* widget) {
  QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(widget, &event);
}

} // namespace

class FillDialogTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;

private slots:
  void init() { ResetSettings(); }

  // A chosen picture is named by its own name and size, never by the folders it lies in.
  void fileLabelShowsThePicturesNameAndSize_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shown");
    const QString img = QString::fromStdString(dtp::card::AppFolder()) + "img/";
    // Sizes in the user's number form, as the window writes numbers.
    const auto named = [&](const QString& file, const QString& name) {
      const QImage picture(img + file);
      return QString("%1 (%2 × %3 Pixel)")
          .arg(name, QLocale().toString(picture.width()), QLocale().toString(picture.height()));
    };
    QTest::newRow("photo") << img + "hintergrund-rosa.png"
                           << named("hintergrund-rosa.png", "hintergrund-rosa.png");
    QTest::newRow("texture") << img + "textur/holz.jpg" << named("textur/holz.jpg", "holz.jpg");
    QTest::newRow("clip-art: no size") << img + "herz.emf"
                                       << "herz.emf";
    QTest::newRow("a card's own separators") << "C:\\Bilder\\Urlaub\\rosen.jpg"
                                             << "rosen.jpg";
    QTest::newRow("gone") << "/nirgends/weg.png"
                          << "weg.png";
    QTest::newRow("none") << ""
                          << "";
  }

  void fileLabelShowsThePicturesNameAndSize() {
    QFETCH(QString, file);
    QFETCH(QString, shown);
    FileLabel label;
    label.resize(900, 30);
    label.SetFileName(file);
    QCOMPARE(label.text(), shown);
    QCOMPARE(label.toolTip(), shown);
    QCOMPARE(label.FileName(), file);
  }

  void looksAsDescribed() {
    auto w = Window();
    FillDialog d(*w, w.get());
    QCOMPARE(d.windowTitle(), QString("Füllung und Schatten"));
    QCOMPARE(d.windowType(), Qt::Tool);
    QVERIFY(d.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(d.Fill().ColorKind->isChecked());
    QVERIFY(!d.Fill().Tiled->isChecked());
    // The hints' line breaks show: as new lines in plain hints, as <br> in rich ones.
    QCOMPARE(d.Fill().Color->toolTip(),
             QString("Farbe\n\nDas Objekt wird in der gewählten Farbe dargestellt."));
    QVERIFY(d.Fill().Tiled->toolTip().startsWith("<b>Nebeneinander anordnen</b><br><br>Falls"));
    QCOMPARE(d.Fill().Browse->toolTip(), QString("<b>Textur laden</b>"));
    QCOMPARE(d.Fill().Color2->toolTip(), QString("Letzte Farbe im Farbverlauf."));
    for (SpinBox* box :
         {d.Shadow().Intensity, d.Shadow().Blur, d.Shadow().DeltaX, d.Shadow().DeltaY})
      QCOMPARE(box->value(), 2.0);
    QCOMPARE(d.Shadow().DeltaY->minimum(), -10.0);
    QCOMPARE(d.Fill().Method->count(), 4);
  }

  // The fill kind shown: "Textur" wins over "Farbverlauf", which wins over "Farbe".
  void loadingShowsTheFillKind_data() {
    QTest::addColumn<bool>("texture");
    QTest::addColumn<bool>("gradient");
    QTest::addColumn<QString>("kind");
    QTest::newRow("both on") << true << true << "textureKind";
    QTest::newRow("texture") << true << false << "textureKind";
    QTest::newRow("gradient") << false << true << "gradientKind";
    QTest::newRow("neither") << false << false << "colorKind";
  }

  void loadingShowsTheFillKind() {
    QFETCH(bool, texture);
    QFETCH(bool, gradient);
    QFETCH(QString, kind);
    auto w = Window();
    dtp::TdtpShape* s = Text(*w, 0x00FF00);
    X(s)->SetEnabled(texture);
    X(s)->SetTiled(false);
    G(s)->SetEnabled(gradient);
    G(s)->SetColor1(0xFF332211);
    G(s)->SetFillMethod(3);
    G(s)->SetDirection(5);
    H(s)->SetEnabled(true);
    H(s)->SetBlur(4);
    const QString before = State(s);
    FillDialog d(*w, w.get());
    d.Open();
    QVERIFY(d.isVisible());
    QVERIFY(!w->UpdateGuard());
    QVERIFY(!w->View().isEnabled());
    QCOMPARE(State(s), before); // loading changes nothing
    for (QRadioButton* b : {d.Fill().ColorKind, d.Fill().TextureKind, d.Fill().GradientKind})
      QCOMPARE(b->isChecked(), b->objectName() == kind);
    QCOMPARE(d.Fill().Color->Color(), 0x00FF00);
    QCOMPARE(d.Fill().Color1->Color(), 0x112233);
    QCOMPARE(d.Fill().Method->currentIndex(), 3);
    QCOMPARE(d.Fill().Direction->currentIndex(), 5);
    QVERIFY(!d.Fill().Tiled->isChecked());
    QVERIFY(d.Shadow().On->isChecked());
    QCOMPARE(d.Shadow().Blur->value(), 4.0);
    QCOMPARE(d.Fill().File->FileName(), QString::fromStdString(dtp::card::DefaultTextureFile()));
  }

  // Choosing "Textur" or "Farbverlauf" marks the letters red for the effect to cover, but the
  // colour box keeps the user's colour; "Farbe" gives the letters that colour back. Opened
  // again on the marked text, the box still shows it.
  void fillKindKeepsTheColour_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("Farbverlauf") << "gradientKind";
    QTest::newRow("Textur") << "textureKind";
  }

  void fillKindKeepsTheColour() {
    QFETCH(QString, kind);
    auto w = Window();
    dtp::TdtpShape* s = Text(*w, 0x00A000);
    FillDialog d(*w, w.get());
    d.Open();
    d.findChild<QRadioButton*>(kind)->click();
    QCOMPARE(dtp::card::FillColorOf(s), kFillMarkColor);
    QCOMPARE(d.Fill().Color->Color(), 0x00A000);
    QVERIFY(d.Fill().Color->currentText() != "Rot");
    Child<QPushButton>(&d, "okButton")->click();
    d.Open();
    QVERIFY(d.findChild<QRadioButton*>(kind)->isChecked());
    QCOMPARE(d.Fill().Color->Color(), 0x00A000);
    d.Fill().ColorKind->click();
    QCOMPARE(dtp::card::FillColorOf(s), 0x00A000);
    QVERIFY(!G(s)->Enabled());
    QVERIFY(!X(s)->Enabled());
  }

  // Opened for a picture (or nothing) the dialog opens anyway, with no target.
  void opensWithoutAFittingShape() {
    auto w = Window();
    Put(*w, dtp::card::MakePicture(TextureFile("holz.jpg").toStdString()));
    FillDialog d(*w, w.get());
    d.Open();
    QVERIFY(d.isVisible());
    QVERIFY(!d.Target().IsSet());
    QVERIFY(!w->View().isEnabled());
    Child<QPushButton>(&d, "cancelButton")->click();
    QVERIFY(w->View().isEnabled());
  }

  void closingEnablesTheDocument_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << "ok";
    QTest::newRow("Abbrechen") << "cancel";
    QTest::newRow("Escape") << "escape";
  }

  void closingEnablesTheDocument() {
    QFETCH(QString, how);
    auto w = Window();
    Text(*w);
    FillDialog d(*w, w.get());
    d.Open();
    QVERIFY(!w->View().isEnabled());
    d.Open(); // visible: nothing
    if (how == "ok") Child<QPushButton>(&d, "okButton")->click();
    if (how == "cancel") Child<QPushButton>(&d, "cancelButton")->click();
    if (how == "escape") d.reject();
    QVERIFY(!d.isVisible());
    QVERIFY(w->View().isEnabled());
  }

  // Two texts: both take the gradient; "Abbrechen" gives the first (the fill target) back
  // and leaves the second with it.
  void gradientOnTwoTextsThenCancel() {
    auto w = Window();
    dtp::TdtpShape* first = Text(*w, 0x00FF00);
    dtp::TdtpShape* second = Text(*w, 0xFF0000);
    const QString before = State(first);
    FillDialog d(*w, w.get());
    d.Open();
    d.Fill().Color1->ShowColor(0x0000FF);
    d.Fill().Direction->setCurrentIndex(1); // "Farbverlauf" with the direction
    for (dtp::TdtpShape* s : {first, second}) {
      QVERIFY(G(s)->Enabled());
      QVERIFY(!X(s)->Enabled());
      QCOMPARE(dtp::card::FillColorOf(s), kFillMarkColor);
      QCOMPARE(G(s)->Direction(), 1);
      QCOMPARE(G(s)->Color1(), 0xFFFF0000u);
    }
    QCOMPARE(d.Fill().Color->Color(), 0x00FF00); // the mark is not shown as a colour
    QVERIFY(d.Fill().ColorKind->isChecked());    // a list change does not choose the kind
    Child<QPushButton>(&d, "cancelButton")->click();
    QCOMPARE(State(first), before);
    QVERIFY(G(second)->Enabled());
    QCOMPARE(dtp::card::FillColorOf(second), kFillMarkColor);
  }

  void gradientOnACircleThenCancel() {
    auto w = Window();
    dtp::TdtpShape* circle = Circle(*w);
    dtp::card::SetFillColorOf(circle, 0x00C0C0);
    FillDialog d(*w, w.get());
    d.Open();
    d.Fill().GradientKind->click();
    QCOMPARE(dtp::card::FillColorOf(circle), kFillMarkColor);
    QVERIFY(G(circle)->Enabled());
    Child<QPushButton>(&d, "cancelButton")->click();
    QCOMPARE(dtp::card::FillColorOf(circle), 0x00C0C0);
    QVERIFY(!G(circle)->Enabled());
  }

  // "Farbe" gives every filled shape the colour and takes its gradient and texture away;
  // a selected picture is left alone.
  void colourOnEveryFilledShape() {
    auto w = Window();
    dtp::TdtpShape* text = Text(*w);
    dtp::TdtpShape* circle = Circle(*w);
    dtp::TdtpShape* picture =
        Put(*w, dtp::card::MakePicture(TextureFile("holz.jpg").toStdString()));
    G(text)->SetEnabled(true);
    X(circle)->SetEnabled(true);
    FillDialog d(*w, w.get());
    d.Open();
    d.Fill().Color->SetColor(0x0080FF);
    for (dtp::TdtpShape* s : {text, circle}) {
      QCOMPARE(dtp::card::FillColorOf(s), 0x0080FF);
      QVERIFY(!G(s)->Enabled());
      QVERIFY(!X(s)->Enabled());
    }
    QVERIFY(dtp::card::SlotEnabled(picture, dtp::card::TPictureSlot::HSL));
  }

  // "..." loads the file into every filled shape's texture and switches it on; the chosen
  // kind button stays as it was.
  void browseAppliesTheTexture() {
    auto w = Window();
    dtp::TdtpShape* text = Text(*w);
    dtp::TdtpShape* circle = Circle(*w);
    FillDialog d(*w, w.get());
    d.Open();
    const bool tiled = d.Fill().Tiled->isChecked(); // loaded from the text
    const QString file = TextureFile("marmor.jpg");
    ChooseFile(file);
    d.Fill().Browse->click();
    QCOMPARE(d.Fill().File->FileName(), file);
    QVERIFY(d.Fill().ColorKind->isChecked());
    QCOMPARE(d.Fill().Color->Color(), dtp::clBlack); // the text's colour, not the mark
    for (dtp::TdtpShape* s : {text, circle}) {
      QCOMPARE(QString::fromStdString(X(s)->Texture().FileName()), file);
      QVERIFY(X(s)->Enabled());
      QCOMPARE(X(s)->Tiled(), tiled);
      QCOMPARE(dtp::card::FillColorOf(s), kFillMarkColor);
    }
    // "Nebeneinander anordnen" applies the texture again, tiled.
    d.Fill().Tiled->click();
    QCOMPARE(X(text)->Tiled(), !tiled);
    QCOMPARE(X(circle)->Tiled(), !tiled);
  }

  // A texture file that is gone: the error box says so, the first shape keeps the mark
  // colour with an empty texture, the shapes after it are not handled, and the guard ends
  // cleared.
  void missingTextureFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath("weg.jpg");
    QVERIFY(QFile::copy(TextureFile("leinen.jpg"), file));
    auto w = Window();
    dtp::TdtpShape* first = Text(*w);
    dtp::TdtpShape* second = Text(*w);
    FillDialog d(*w, w.get());
    d.Open();
    ChooseFile(file);
    d.Fill().Browse->click();
    QVERIFY(X(second)->Enabled());
    const bool tiled = X(second)->Tiled();
    QVERIFY(QFile::remove(file));
    G(first)->SetEnabled(true);
    dtp::card::SetFillColorOf(first, dtp::clBlack);

    QString error, details;
    AnswerMessageBox(QMessageBox::Ok, &error, nullptr, &details);
    d.Fill().Tiled->click();
    QCOMPARE(error,
             QString("Die Datei „%1“ wurde nicht gefunden.").arg(QFileInfo(file).fileName()));
    QCOMPARE(details, QString("File does not exist: %1").arg(file));
    QVERIFY(!w->UpdateGuard());
    QCOMPARE(dtp::card::FillColorOf(first), kFillMarkColor);
    QVERIFY(!G(first)->Enabled());
    QVERIFY(X(first)->Texture().FileName().empty());
    QCOMPARE(X(second)->Tiled(), tiled); // not handled
    QCOMPARE(QString::fromStdString(X(second)->Texture().FileName()), file);
  }

  // "Ein" and the four boxes give every filled shape the same shadow; the window's
  // "Schatten" button follows. Entering a box switches the shadow on.
  void shadowOnEveryFilledShape() {
    auto w = Window();
    dtp::TdtpShape* text = Text(*w);
    dtp::TdtpShape* circle = Circle(*w);
    FillDialog d(*w, w.get());
    d.Open();
    d.Shadow().Intensity->setValue(5); // "Ein" is off: the shadows are set, but off
    QVERIFY(!H(text)->Enabled());
    QCOMPARE(H(circle)->Intensity(), 5.0f);
    Enter(d.Shadow().DeltaX);
    QVERIFY(d.Shadow().On->isChecked());
    for (dtp::TdtpShape* s : {text, circle}) {
      QVERIFY(H(s)->Enabled());
      QCOMPARE(H(s)->Intensity(), 5.0f);
      QCOMPARE(H(s)->Blur(), float(d.Shadow().Blur->value()));
      QCOMPARE(H(s)->DeltaX(), float(d.Shadow().DeltaX->value()));
      QCOMPARE(H(s)->DeltaY(), float(d.Shadow().DeltaY->value()));
    }
    QVERIFY(!w->UpdateGuard());
    QVERIFY(w->Action(Command::Shadow)->isChecked());
  }

  // Entering a kind's controls chooses it; the pickers choose theirs after the colour.
  void enteringAndPickersChooseTheKind() {
    auto w = Window();
    dtp::TdtpShape* s = Text(*w);
    FillDialog d(*w, w.get());
    d.Open();
    Enter(d.Fill().Method);
    QVERIFY(d.Fill().GradientKind->isChecked());
    QVERIFY(G(s)->Enabled());
    Enter(d.Fill().Tiled);
    QVERIFY(d.Fill().TextureKind->isChecked());
    QVERIFY(X(s)->Enabled());
    WhenModal<QColorDialog>([](QColorDialog* c) {
      c->setCurrentColor(QColor(0x40, 0x50, 0x60));
      c->accept();
    });
    d.Fill().Picker->click();
    QVERIFY(d.Fill().ColorKind->isChecked());
    QCOMPARE(dtp::card::FillColorOf(s), 0x605040);
    QVERIFY(!X(s)->Enabled());
  }

  void guardKeepsTheActionsQuiet() {
    auto w = Window();
    dtp::TdtpShape* s = Text(*w);
    const QString before = State(s);
    FillDialog d(*w, w.get());
    d.Open();
    w->SetUpdateGuard(true);
    d.Fill().GradientKind->click();
    d.Shadow().On->click();
    d.Fill().Browse->click(); // would wait for a file dialog if it ran
    w->SetUpdateGuard(false);
    QCOMPARE(State(s), before);
  }

  // A fill target that left the page is not given back; the rest of the selection keeps
  // its changes.
  void targetThatLeftThePage() {
    auto w = Window();
    dtp::TdtpShape* first = Text(*w);
    dtp::TdtpShape* second = Text(*w);
    FillDialog d(*w, w.get());
    d.Open();
    w->Card().RemoveShape(first);
    QVERIFY(!d.Target().Get(w->Card()));
    d.Fill().GradientKind->click();
    QVERIFY(G(second)->Enabled());
    Child<QPushButton>(&d, "cancelButton")->click();
    QVERIFY(G(second)->Enabled());
    QCOMPARE(dtp::card::FillColorOf(second), kFillMarkColor);
  }

  void changesCanBeUndone() {
    auto w = Window();
    dtp::TdtpShape* s = Text(*w, 0x00FF00);
    const QString before = State(s);
    FillDialog d(*w, w.get());
    d.Open();
    w->Card().ClearUndo();
    d.Fill().GradientKind->click();
    QVERIFY(G(s)->Enabled());
    QVERIFY(w->Card().Undo());
    QCOMPARE(State(s), before);
  }
};

QTEST_MAIN(FillDialogTest)
#include "fill_dialog_test.moc"
