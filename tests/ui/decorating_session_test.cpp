// A person decorates a card through the real widgets: a picture background, a wavy text
// typed into its dialog and drawn on the page, its fill, shadow, frame and wave set in the
// property dialogs, a clip-art picture made brighter and see-through, one step undone from
// the menu; the card saved, and everything found again when it is opened.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/card/card_objects.h"
#include "app/ui/dialogs/background_dialog.h"
#include "app/ui/dialogs/brightness_dialog.h"
#include "app/ui/dialogs/fill_dialog.h"
#include "app/ui/dialogs/frame_dialog.h"
#include "app/ui/dialogs/opacity_dialog.h"
#include "app/ui/dialogs/text_dialog.h"
#include "app/ui/dialogs/wave_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/view/document_view.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/engine_classes.h"
#include "engine/kinds/effects/color_effects.h"
#include "engine/kinds/effects/frame_effect.h"
#include "engine/kinds/effects/shadow_effect.h"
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

// A click on one of a spin box's arrows.
void ClickArrow(SpinBox* box, bool up) {
  QStyleOptionSpinBox option;
  option.initFrom(box);
  option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
  option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  const QRect arrow = box->style()->subControlRect(
      QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, box);
  QTest::mouseClick(box, Qt::LeftButton, {}, arrow.center());
}

// A click on a check or radio button's box (a wide button's middle lies beyond its caption,
// where a click does nothing).
void ClickBox(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

template <class T> T* OnPage(dtp::TdtpDocument& doc) {
  for (int i = 0; i < doc.ShapeCount(); ++i)
    if (auto* s = dynamic_cast<T*>(doc.Shapes(i))) return s;
  return nullptr;
}

} // namespace

class DecoratingSessionTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Dir;

private slots:
  void aPersonDecoratesACard();
};

void DecoratingSessionTest::aPersonDecoratesACard() {
  const QString saved = m_Dir.filePath("Geschmückt.wqx");
  const QString texture = kAssets + "img/textur/leinen.jpg";
  {
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget* page = w.View().viewport();

    // A linen background, chosen through the background dialog's "...".
    WhenModal<BackgroundDialog>([texture](BackgroundDialog* d) {
      QVERIFY(QTest::qWaitForWindowExposed(d));
      ChooseFile(texture);
      QTest::mouseClick(Child<QPushButton>(d, "browseButton"), Qt::LeftButton);
      QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(ButtonOf(w, Command::Background), Qt::LeftButton);
    QVERIFY(BackgroundOf(*w.Card().CurrentPage()).Present);

    // A wavy text: typed, its kind clicked, drawn on the page.
    WhenModal<TextDialog>([](TextDialog* d) {
      QVERIFY(QTest::qWaitForWindowExposed(d));
      Child<QLineEdit>(d, "textBox")->selectAll();
      QTest::keyClicks(Child<QLineEdit>(d, "textBox"), "Alles Gute");
      ClickBox(d->KindButton(TTextKind::Wavy));
      QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(ButtonOf(w, Command::InsertText), Qt::LeftButton);
    Drag(page, QPoint(100, 90), QPoint(380, 170));
    auto* text = OnPage<dtp::TdtpWavyText>(w.Card());
    QVERIFY(text);
    QCOMPARE(text->Text(), std::u16string(u"Alles Gute"));
    QVERIFY(text->Selected());
    QVERIFY(ButtonOf(w, Command::Rounding)->isEnabled());

    // Fill and shadow: a gradient and a shadow; the page takes no input meanwhile.
    QTest::mouseClick(ButtonOf(w, Command::Fill), Qt::LeftButton);
    FillDialog& fill = w.FillEditor();
    QVERIFY(QTest::qWaitForWindowExposed(&fill));
    QVERIFY(!w.View().isEnabled());
    ClickBox(fill.Fill().GradientKind);
    ClickBox(fill.Shadow().On);
    QTest::mouseClick(Child<QPushButton>(&fill, "okButton"), Qt::LeftButton);
    QVERIFY(!fill.isVisible());
    QVERIFY(w.View().isEnabled());
    QVERIFY(SlotEnabled(text, TTextSlot::Gradient));
    QVERIFY(SlotEnabled(text, TTextSlot::Shadow));
    QVERIFY(ButtonOf(w, Command::Shadow)->isChecked());

    // A frame.
    QTest::mouseClick(ButtonOf(w, Command::Frame), Qt::LeftButton);
    FrameDialog& frame = w.FrameEditor();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    if (!Child<QCheckBox>(&frame, "frameOn")->isChecked())
      ClickBox(Child<QCheckBox>(&frame, "frameOn"));
    QTest::mouseClick(Child<QPushButton>(&frame, "okButton"), Qt::LeftButton);
    QVERIFY(SlotEnabled(text, TFrameSlot::Frame));

    // A higher wave, by the arrow of "Welle in X:" amplitude.
    QTest::mouseClick(ButtonOf(w, Command::Rounding), Qt::LeftButton);
    WaveDialog& wave = w.WaveEditor();
    QVERIFY(QTest::qWaitForWindowExposed(&wave));
    const float amplitude = text->WaveX().Amplitude();
    ClickArrow(Child<SpinBox>(&wave, "waveXAmplitude"), true);
    QCOMPARE(text->WaveX().Amplitude(), amplitude + 1);
    QTest::mouseClick(Child<QPushButton>(&wave, "okButton"), Qt::LeftButton);

    // A clip-art heart drawn on the page, then brighter and a little see-through.
    PickPicture("herz", kAssets + "img/herz.emf");
    ChooseFromMenu(w, "Einfügen", w.Action(Command::InsertPicture));
    Drag(page, QPoint(420, 240), QPoint(500, 320));
    auto* heart = OnPage<dtp::TdtpExposedMetafile>(w.Card());
    QVERIFY(heart);
    QVERIFY(heart->Selected());
    QTest::mouseClick(ButtonOf(w, Command::Brightness), Qt::LeftButton);
    BrightnessDialog& brightness = w.BrightnessEditor();
    QVERIFY(QTest::qWaitForWindowExposed(&brightness));
    ClickArrow(brightness.Box(BrightnessDialog::Brightness), true);
    // One percent brighter.
    QCOMPARE(SlotEffect<dtp::TdtpBrightContrEffect>(heart, TPictureSlot::BrightContr)->Brightness(),
             2.55f);
    QTest::mouseClick(Child<QPushButton>(&brightness, "okButton"), Qt::LeftButton);
    QTest::mouseClick(ButtonOf(w, Command::Opacity), Qt::LeftButton);
    OpacityDialog& opacity = w.OpacityEditor();
    QVERIFY(QTest::qWaitForWindowExposed(&opacity));
    QCOMPARE(heart->MasterAlpha(), 255);
    ClickArrow(Child<SpinBox>(&opacity, "masterAlpha"), false);
    ClickArrow(Child<SpinBox>(&opacity, "masterAlpha"), false);
    QCOMPARE(heart->MasterAlpha(), 250); // 98 %
    QTest::mouseClick(Child<QPushButton>(&opacity, "okButton"), Qt::LeftButton);
    QVERIFY(w.View().isEnabled());

    // One step back from the menu: the opacity dialog's changes were one step.
    ChooseFromMenu(w, "Bearbeiten", w.Action(Command::Undo));
    QCOMPARE(heart->MasterAlpha(), 255);
    QCOMPARE(SlotEffect<dtp::TdtpBrightContrEffect>(heart, TPictureSlot::BrightContr)->Brightness(),
             2.55f);

    ChooseFile(saved);
    QTest::mouseClick(ButtonOf(w, Command::SaveCard), Qt::LeftButton);
    QVERIFY(!w.Card().Modified());
    QCOMPARE(w.FileName(), saved);
  }

  // The card as it was saved.
  MainWindow w;
  QVERIFY(w.OpenCard(saved));
  dtp::TdtpPage& page = *w.Card().CurrentPage();
  const TBackgroundInfo background = BackgroundOf(page);
  QVERIFY(background.Present);
  QVERIFY(!PageBackground(page)->AllowSelect());
  auto* text = OnPage<dtp::TdtpWavyText>(w.Card());
  QVERIFY(text);
  QCOMPARE(text->Text(), std::u16string(u"Alles Gute"));
  for (TTextSlot slot : {TTextSlot::Shadow, TTextSlot::Gradient}) QVERIFY(SlotEnabled(text, slot));
  QVERIFY(SlotEnabled(text, TFrameSlot::Frame));
  QVERIFY(!SlotEnabled(text, TTextSlot::Texture));
  QCOMPARE(text->WaveX().Amplitude(), 3.0f);
  auto* heart = OnPage<dtp::TdtpExposedMetafile>(w.Card());
  QVERIFY(heart);
  QCOMPARE(heart->MasterAlpha(), 255);
  QCOMPARE(heart->EffectCount(), 8);
  QCOMPARE(SlotEffect<dtp::TdtpBrightContrEffect>(heart, TPictureSlot::BrightContr)->Brightness(),
           2.55f);
  QVERIFY(SlotEffect<dtp::TdtpShadowEffect>(heart, TPictureSlot::Shadow));
}

QTEST_MAIN(DecoratingSessionTest)
#include "decorating_session_test.moc"
