// Pictures of the window and its dialogs as a person sees them. With KARTOLINO_SCREENSHOTS
// naming a folder (scripts/screenshots.sh runs this under Xvfb) the pictures are written
// there; either way each must show more than an empty frame.

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "app/card/app_folder.h"
#include "app/card/card_formats.h"
#include "app/card/card_objects.h"
#include "app/ui/dialogs/background_dialog.h"
#include "app/ui/dialogs/brightness_dialog.h"
#include "app/ui/dialogs/fill_dialog.h"
#include "app/ui/dialogs/frame_dialog.h"
#include "app/ui/dialogs/greeting_dialog.h"
#include "app/ui/dialogs/new_card_dialog.h"
#include "app/ui/dialogs/opacity_dialog.h"
#include "app/ui/dialogs/settings_dialog.h"
#include "app/ui/dialogs/text_block_dialog.h"
#include "app/ui/dialogs/text_dialog.h"
#include "app/ui/dialogs/wave_dialog.h"
#include "app/ui/gallery/clipart_browser.h"
#include "app/ui/gallery/template_gallery.h"
#include "app/ui/help_window.h"
#include "app/ui/language.h"
#include "app/ui/main_window.h"
#include "app/ui/print/print_preview_dialog.h"
#include "app/ui/view/document_view.h"
#include "engine/engine_classes.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/core/text.h"
#include "ui_support.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

// Adjacent string literals: the source-directory macro and the relative path join at compile time
// into one path, so the sample is read straight from the source tree.
const QString kSample = KARTOLINO_SOURCE_DIR "/assets/samples/beispielkarte.wqx";

// Colours in the picture: an empty or unpainted widget has only a few.
int Colours(const QImage& image) {
  // Samples every third pixel in each direction, about a ninth of the image; a 900 × 640 grab
  // gives 300 × 214 = 64,200 samples, enough to tell a painted widget from a flat frame.
  QSet<QRgb> seen;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) seen.insert(image.pixel(x, y));
  // The count is at most the number of samples; an image of zero width or height yields 0 and so
  // fails the check in Keep.
  return seen.size();
}

void Keep(QWidget& w, const QString& name) {
  // Runs pending layout and paint events first; without it a widget just shown or changed could be
  // grabbed before it has painted its new state.
  QApplication::processEvents();
  const QImage image = w.grab().toImage();
  // Needs at least nine distinct sampled colours, whether or not a folder is set; the picture's
  // name is the failure message. QVERIFY2 returns from Keep, not from the calling slot, though the
  // failure is still recorded for the running test.
  QVERIFY2(Colours(image) > 8, qPrintable(name));
  // An unset or empty variable means no file is written.
  const QString folder = qEnvironmentVariable("KARTOLINO_SCREENSHOTS");
  if (!folder.isEmpty()) {
    QDir().mkpath(folder);
    // The ".png" suffix picks the image format; a save that fails also fails the test.
    QVERIFY(image.save(folder + "/" + name + ".png"));
  }
}

// A card in a format whose pages each have a colour of their own and their name written
// in their top-left corner, so the sheets show where every page went and how it turned.
void LabelPages(dtp::TdtpDocument& card) {
  // Page i takes colours[i % 4], so a card with more than four pages repeats the colours from its
  // fifth page on.
  static const dtp::TColor colours[] = {0xD8E8FF, 0xFFE8D8, 0xD8FFE0, 0xF0D8FF};
  for (int i = 0; i < card.PageCount(); ++i) {
    // AddShape below follows this current page, which is how each label lands on page i.
    card.SetCurrentPageIndex(i);
    dtp::TdtpPage& page = *card.Pages(i);
    page.SetPageColor(colours[i % 4]);
    auto text = std::make_unique<dtp::TdtpTextShape>();
    // The reference is taken before the unique_ptr is moved into the card; after the move only t
    // reaches the shape, which the card now owns.
    dtp::TdtpTextShape& t = *text;
    card.AddShape(std::move(text));
    t.SetFontName("Liberation Sans");
    t.SetFontHeight(9);
    // The page name is UTF-8 and the text shape takes UTF-16, hence the conversion.
    t.SetText(dtp::Utf8ToUtf16(page.Name()));
    t.SetPosition(8, 8);
  }
  // Leaves the first page current again; the loop left the last one current.
  card.SetCurrentPageIndex(0);
}

} // namespace

// QTest runs the private slots in declaration order; m_Engine lives as long as the test object, so
// it outlasts every window a slot creates.
class ScreenshotsTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;

private slots:
  void mainWindowAndDialogs();
  void insertAndPropertyDialogs();
  void printPreviews_data();
  void printPreviews();
  void greetingChooserAndPictureBrowser();
  void helpWindow_data();
  void helpWindow();
};

void ScreenshotsTest::mainWindowAndDialogs() {
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.OpenCard(kSample));
  // Undoes whatever zoom OpenCard chose, so the first picture shows the reset zoom; eight ZoomIn
  // steps then give the second.
  w.Card().ResetZoom();
  Keep(w, "main-window-100");
  for (int i = 0; i < 8; ++i) w.Card().ZoomIn();
  Keep(w, "main-window-zoomed");

  NewCardDialog& format = *Child<NewCardDialog>(&w, "formatDialog");
  // Entry 4 is chosen before the dialog is shown, so the picture shows a chosen format rather than
  // the default.
  Child<QComboBox>(&format, "formatList")->setCurrentIndex(4);
  format.show();
  QVERIFY(QTest::qWaitForWindowExposed(&format));
  Keep(format, "format-dialog");
  // The templates, once their fronts are drawn.
  format.ShowTab(NewCardDialog::TemplatesTab);
  // The gallery draws template fronts after the tab opens; this polls until none are pending, for
  // up to 120000 ms, so the picture is not taken half-drawn.
  QTRY_COMPARE_WITH_TIMEOUT(format.Gallery()->PendingPictures(), 0, 120000);
  Keep(format, "new-card-gallery");
  format.reject();

  SettingsDialog& settings = *Child<SettingsDialog>(&w, "settingsDialog");
  settings.SetValues(w.Settings());
  settings.show();
  QVERIFY(QTest::qWaitForWindowExposed(&settings));
  Keep(settings, "settings-dialog");
  settings.reject();
}

void ScreenshotsTest::insertAndPropertyDialogs() {
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.OpenCard(kSample));
  dtp::TdtpDocument& card = w.Card();
  dtp::card::TTextOptions wavy;
  wavy.Text = u"Hurra!";
  wavy.Kind = dtp::card::TTextKind::Wavy;
  auto text = dtp::card::MakeText(wavy);
  text->SetDocPosition(20, 20);
  // Raw pointers are taken before ownership moves into the card; they stay usable while the card
  // lives, that is as long as w.
  dtp::TdtpShape* textShape = text.get();
  card.AddShape(std::move(text));
  auto picture = dtp::card::MakePicture(KARTOLINO_SOURCE_DIR "/assets/img/herz.emf");
  picture->SetDocPosition(60, 40);
  dtp::TdtpShape* pictureShape = picture.get();
  card.AddShape(std::move(picture));

  // show() rather than exec(): exec would block in its own event loop until the dialog closed,
  // while show lets the slot grab it and hide it again.
  const auto keepModal = [](QDialog& d, const QString& name) {
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    Keep(d, name);
    d.hide();
  };
  // Preset runs before showing so the picture has filled-in fields; the second Child call finds
  // the same dialog again by name.
  Child<TextDialog>(&w, "textDialog")->Preset();
  keepModal(*Child<TextDialog>(&w, "textDialog"), "text-dialog");
  Child<TextBlockDialog>(&w, "textBlockDialog")->Preset();
  keepModal(*Child<TextBlockDialog>(&w, "textBlockDialog"), "text-block-dialog");
  keepModal(*Child<BackgroundDialog>(&w, "backgroundDialog"), "background-dialog");

  // The commands act on the selection, so exactly one shape is selected before the action is
  // triggered; the action is expected to show d.
  const auto keepOpened = [&](dtp::TdtpShape* shape, Command id, QDialog& d, const QString& name) {
    card.ClearSelection();
    shape->SetSelected(true);
    w.Action(id)->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    Keep(d, name);
    d.close();
  };
  keepOpened(textShape, Command::Frame, w.FrameEditor(), "frame-dialog");
  keepOpened(textShape, Command::Fill, w.FillEditor(), "fill-dialog");
  // The Rounding command opens the window's wave editor.
  keepOpened(textShape, Command::Rounding, w.WaveEditor(), "wave-dialog");
  keepOpened(pictureShape, Command::Brightness, w.BrightnessEditor(), "brightness-dialog");
  keepOpened(pictureShape, Command::Opacity, w.OpacityEditor(), "opacity-dialog");

  // The two shapes with a gradient, a frame and shadows, as the dialogs give them.
  using namespace dtp::card;
  textShape->SetDocSize(70, 18);
  SetFillColorOf(textShape, kFillMarkColor);
  SlotEffect<dtp::TdtpEffect>(textShape, TTextSlot::Gradient)->SetEnabled(true);
  SlotEffect<dtp::TdtpEffect>(textShape, TTextSlot::Shadow)->SetEnabled(true);
  SlotEffect<dtp::TdtpEffect>(textShape, TFrameSlot::Frame)->SetEnabled(true);
  SlotEffect<dtp::TdtpEffect>(pictureShape, TPictureSlot::Shadow)->SetEnabled(true);
  card.ClearSelection();
  pictureShape->SetSelected(true);
  // The whole page fits the picture, with the picture shape selected so its handles show.
  card.ZoomToPage();
  Keep(w, "main-window-decorated");
  // Marks the card as having nothing to save before w goes out of scope.
  card.SetModified(false);
}

void ScreenshotsTest::printPreviews_data() {
  QTest::addColumn<int>("format");
  QTest::newRow("0") << 0;
  QTest::newRow("4") << 4;
  QTest::newRow("8") << 8;
}

void ScreenshotsTest::printPreviews() {
  QFETCH(int, format);
  // value() takes the id the format number is expected to name.
  const dtp::card::TCardFormatId id = dtp::card::CardFormatFromNumber(format).value();
  MainWindow w;
  // The main window is never shown; only its card and its preview dialog are used.
  dtp::card::BuildNewCard(w.Card(), id);
  LabelPages(w.Card());
  PrintPreviewDialog& preview = w.PrintPreview();
  preview.resize(900, 640);
  // Prepare runs before show, so the sheets are laid out from the labelled card, its format and
  // the settings before the first paint.
  preview.Prepare(w.Card(), id, w.Settings());
  preview.show();
  QVERIFY(QTest::qWaitForWindowExposed(&preview));
  Keep(preview, QString("print-preview-%1").arg(format));
  preview.close();
}

void ScreenshotsTest::greetingChooserAndPictureBrowser() {
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // Built on the stack after w, so it is destroyed before the window at the end of the slot.
  GreetingDialog greetings(Child<TextBlockDialog>(&w, "textBlockDialog"));
  QVERIFY(greetings.ReadBook());
  QComboBox* occasions = Child<QComboBox>(&greetings, "occasionList");
  // findText gives -1 when no entry reads "Geburtstag", and index -1 leaves no entry current.
  occasions->setCurrentIndex(occasions->findText("Geburtstag"));
  greetings.PresetKind(GreetingDialog::kAllKinds);
  greetings.show();
  QVERIFY(QTest::qWaitForWindowExposed(&greetings));
  Keep(greetings, "greeting-chooser");
  greetings.hide();

  ClipArtBrowser& browser = w.PictureBrowser();
  // AppFolder() is joined directly with "img/", so its result has to end in a path separator.
  browser.ReadFolder(QString::fromStdString(dtp::card::AppFolder()) + "img/");
  Child<QListWidget>(&browser, "categoryList")->setCurrentRow(1);
  browser.show();
  QVERIFY(QTest::qWaitForWindowExposed(&browser));
  browser.DrawAllPreviews();
  Keep(browser, "picture-browser");
  // The search text filters the list; previews are drawn again for the entries that remain.
  Child<QLineEdit>(&browser, "searchBox")->setText("herz");
  browser.DrawAllPreviews();
  Keep(browser, "picture-browser-search");
  browser.hide();
}

// QTEST_MAIN supplies main(); the moc include is needed because a Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(ScreenshotsTest)
#include "screenshots_test.moc"

void ScreenshotsTest::helpWindow_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("word");
  QTest::newRow("de") << "de"
                      << "Kante";
  QTest::newRow("en") << "en"
                      << "edge";
}

// The help in each language: its start, the first and the printing chapter, and a word
// searched for.
void ScreenshotsTest::helpWindow() {
  QFETCH(QString, code);
  QFETCH(QString, word);
  // Installed before the help window is built, so the window's texts come out in that language.
  QVERIFY(InstallLanguage(code));
  {
    // The inner block destroys the window before the language is set back.
    HelpWindow help;
    help.ShowHelp();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    Keep(help, "help-" + code);
    auto& contents = *Child<QListWidget>(&help, "helpContents");
    QTest::mouseClick(contents.viewport(), Qt::LeftButton, {},
                      contents.visualItemRect(contents.item(0)).center());
    Keep(help, "help-" + code + "-formats");
    // Item 5 is taken as the printing chapter by its position in the list.
    QListWidgetItem* printing = contents.item(5);
    QTest::mouseClick(contents.viewport(), Qt::LeftButton, {},
                      contents.visualItemRect(printing).center());
    Keep(help, "help-" + code + "-printing");
    // Setting the text runs the search; Keep processes events before grabbing, so the results are
    // in the picture.
    Child<QLineEdit>(&help, "helpSearch")->setText(word);
    Keep(help, "help-" + code + "-search");
  }
  // Sets German back for the slots that follow; the result is not checked.
  InstallLanguage("de");
}
