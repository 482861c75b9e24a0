// The main window's insert and style commands through its real buttons, menus and dialogs:
// which commands a selection enables, texts, text blocks, pictures and vector shapes placed
// with the mouse, the page background, bold, italic, shadow, colour, font and alignment.

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFontDialog>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/card/card_objects.h"
#include "app/ui/dialogs/background_dialog.h"
#include "app/ui/dialogs/text_block_dialog.h"
#include "app/ui/dialogs/text_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/view/document_view.h"
#include "app/ui/widgets/color_box.h"
#include "app/ui/widgets/file_label.h"
#include "app/ui/widgets/size_box.h"
#include "app/ui/widgets/spin_box.h"
#include "engine/engine_classes.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/kinds/picture/metafile_shape.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/kinds/vector/line_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "ui_support.h"
#include "window_support.h"

using namespace kartolino;
using namespace kartolino::test;
using namespace dtp::card;

namespace {

// The literal is joined with the KARTOLINO_SOURCE_DIR macro at compile time, so asset paths lead
// into the source tree whatever the working directory; callers append "img/..." to it.
const QString kAssets = KARTOLINO_SOURCE_DIR "/assets/";

// Rows of the data tables store these values as ints in QList<int> columns, and the tests cast
// them back to Shape.
enum Shape { Circle, Curved, Wavy, Block, Picture, Clip };

// Builds one unplaced shape of the given kind. Curved uses the default text options and Wavy
// changes only their kind. Picture loads a PNG and Clip an EMF from the assets. The final nullptr
// is reached only for a value outside the enum.
std::unique_ptr<dtp::TdtpShape> Make(Shape kind) {
  TTextOptions text;
  switch (kind) {
  case Circle:
    return MakeVectorShape(TVectorKind::Circle);
  case Curved:
    return MakeText(text);
  case Wavy:
    text.Kind = TTextKind::Wavy;
    return MakeText(text);
  case Block:
    return MakeTextBlock({});
  case Picture:
    return MakePicture((kAssets + "img/hintergrund-rosa.png").toStdString());
  case Clip:
    return MakePicture((kAssets + "img/herz.emf").toStdString());
  }
  return nullptr;
}

// Sets position and a 40 x 25 mm size before the card takes ownership, and keeps the raw pointer
// because the unique_ptr is moved away. It does not refresh the window's controls, so callers that
// check buttons call UpdateControls first. The alignment rows rely on the defaults giving a 40 x
// 25 mm shape at (20, 20).
dtp::TdtpShape* AddSelected(MainWindow& w, Shape kind, float x = 20, float y = 20) {
  auto s = Make(kind);
  s->SetDocPosition(x, y);
  s->SetDocSize(40, 25);
  dtp::TdtpShape* raw = s.get();
  w.Card().AddShape(std::move(s));
  raw->SetSelected(true);
  return raw;
}

// The shape the last mouse insertion added: the page's topmost.
dtp::TdtpShape* Topmost(MainWindow& w) {
  // Returns nullptr on an empty page; otherwise index ShapeCount - 1, the last added.
  return w.Card().ShapeCount() ? w.Card().Shapes(w.Card().ShapeCount() - 1) : nullptr;
}

// Places the prepared shape by dragging a rectangle on the page.
void PlaceWithMouse(MainWindow& w) {
  // The drag spans 200 x 80 viewport pixels from (120, 120), so the placed shape gets a real
  // width; the tests read it back with Topmost.
  Drag(w.View().viewport(), QPoint(120, 120), QPoint(320, 200));
}

} // namespace

// Members are destroyed in reverse order, so the engine scope declared before m_Window outlives
// the window. init builds a new window for every test function.
class InsertCommandsTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  std::unique_ptr<MainWindow> m_Window;

  MainWindow& W() { return *m_Window; }

private slots:
  // Waiting for the window to be exposed lets mouse events reach a laid-out viewport. The 148 x
  // 105 mm page size is what the alignment rows compute against.
  void init() {
    m_Window = std::make_unique<MainWindow>();
    m_Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_Window.get()));
    m_Window->Card().CurrentPage()->SetDocSize(148, 105);
  }
  void cleanup() {
    // The modified flag is cleared before the window is destroyed, so teardown starts from an
    // unmodified card whatever the test changed.
    m_Window->Card().SetModified(false);
    m_Window.reset();
  }

  void selectionEnablesItsCommands_data();
  void selectionEnablesItsCommands();
  void textIsInsertedThroughItsDialog();
  void cancelledTextDialogInsertsNothing();
  void textDialogOpensWithItsTextSelected();
  void textBlockTakesLinesAndAlignment();
  void picturesAndShapesFromTheMenu_data();
  void picturesAndShapesFromTheMenu();
  void pictureIsPlacedByOneClick_data();
  void pictureIsPlacedByOneClick();
  void missingTextureIsReportedAndNothingInserted();
  void backgroundIsReplacedAndRemoved();
  void boldItalicShadowFollowTheirButtons();
  void colourSwitchesTextFillsOff();
  void fontDialogChangesEverySelectedText();
  void oneShapeIsAlignedAgainstThePage_data();
  void oneShapeIsAlignedAgainstThePage();
  void photoTakesAHeartFromThePopup();
};

// Each row lists shapes in the order they are added (bottom first), the commands expected enabled,
// and whether the shadow button should be pressed. Only the picture and clip-art rows expect it
// pressed, matching the test enabling shadows on pictures only.
void InsertCommandsTest::selectionEnablesItsCommands_data() {
  QTest::addColumn<QList<int>>("shapes");
  QTest::addColumn<QList<int>>("enabled");
  QTest::addColumn<bool>("shadowPressed");
  using C = Command;
  // Converts Command values to ints so that a row can hold them in a QList<int> column.
  const auto ids = [](std::initializer_list<C> list) {
    QList<int> out;
    for (C c : list) out << static_cast<int>(c);
    return out;
  };
  // The commands any text selection enables. Curved and wavy text add Rounding to these; the text
  // block does not.
  const QList<int> text =
      ids({C::Bold, C::Italic, C::Shadow, C::Opacity, C::Fill, C::Font, C::Frame, C::Color});
  QTest::newRow("circle") << QList<int>{Circle}
                          << ids({C::Frame, C::Fill, C::Color, C::Shadow, C::Opacity}) << false;
  QTest::newRow("curved text") << QList<int>{Curved} << (text + ids({C::Rounding})) << false;
  QTest::newRow("wavy text") << QList<int>{Wavy} << (text + ids({C::Rounding})) << false;
  QTest::newRow("text block") << QList<int>{Block} << text << false;
  QTest::newRow("picture") << QList<int>{Picture}
                           << ids({C::Frame, C::Shadow, C::Opacity, C::Brightness}) << true;
  QTest::newRow("clip-art") << QList<int>{Clip}
                            << ids({C::Frame, C::Shadow, C::Opacity, C::Brightness}) << true;
  // The first selected shape in z-order from the bottom decides.
  QTest::newRow("text under picture") << QList<int>{Block, Picture} << text << false;
  // The picture is added first, so it lies at the bottom and its command set wins over the text
  // block above it.
  QTest::newRow("picture under text")
      << QList<int>{Picture, Block} << ids({C::Frame, C::Shadow, C::Opacity, C::Brightness})
      << true;
}

// For every row, each of the ten commands must agree between its toolbar button and its action. A
// mismatch names the command through its caption.
void InsertCommandsTest::selectionEnablesItsCommands() {
  QFETCH(QList<int>, shapes);
  QFETCH(QList<int>, enabled);
  QFETCH(bool, shadowPressed);
  for (int kind : shapes) {
    dtp::TdtpShape* s = AddSelected(W(), static_cast<Shape>(kind));
    // Pictures show their own shadow, not their slot 0 (the brightness).
    auto* shadow = IsPicture(s) ? SlotEffect<dtp::TdtpEffect>(s, TPictureSlot::Shadow)
                                : SlotEffect<dtp::TdtpEffect>(s, TTextSlot::Shadow);
    // Shadows are on only for pictures. In "text under picture" the picture's shadow is on, but
    // the text block decides, so the button stays unpressed.
    shadow->SetEnabled(kind == Picture || kind == Clip);
  }
  // Needed because AddSelected does not refresh the buttons and actions.
  W().UpdateControls();
  for (Command id :
       {Command::Rounding, Command::Bold, Command::Italic, Command::Shadow, Command::Opacity,
        Command::Brightness, Command::Fill, Command::Font, Command::Frame, Command::Color}) {
    const bool expected = enabled.contains(static_cast<int>(id));
    QVERIFY2(ButtonOf(W(), id)->isEnabled() == expected, Info(id).Caption);
    QCOMPARE(W().Action(id)->isEnabled(), expected);
  }
  QCOMPARE(ButtonOf(W(), Command::Shadow)->isChecked(), shadowPressed);
  // AlignLeft is enabled for every row, so any selection allows alignment.
  QVERIFY(W().Action(Command::AlignLeft)->isEnabled());
}

// WhenModal installs its handler before the click that opens the modal dialog. The blue set on the
// dialog child beforehand must come back as black, which proves the colour is preset on each
// opening.
void InsertCommandsTest::textIsInsertedThroughItsDialog() {
  // The colour and font are preset on every use, the rest keeps the last use's values.
  Child<TextDialog>(&W(), "textDialog")->StyleControls().Color->SetColor(0x0000FF);
  WhenModal<TextDialog>([](TextDialog* d) {
    QCOMPARE(d->StyleControls().Color->Color(), dtp::clBlack);
    QCOMPARE(d->windowTitle(), QString("Text einfügen"));
    Child<QLineEdit>(d, "textBox")->setText("Hallo Welt");
    // The Round kind is what makes the placed shape a TdtpCurvedText below.
    d->KindButton(TTextKind::Round)->click();
    Child<SpinBox>(d, "angleBox")->setValue(45);
    d->StyleControls().Bold->setChecked(true);
    d->StyleControls().Size->SetSize(24);
    QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
  });
  QTest::mouseClick(ButtonOf(W(), Command::InsertText), Qt::LeftButton);
  // After OK the text exists only as the card's prepared shape. It is placed when the mouse draws
  // its rectangle, and placing clears the prepared shape.
  auto* prepared = dynamic_cast<dtp::TdtpTextBaseShape*>(W().Card().PreparedShape());
  QVERIFY(prepared);
  // The size box's points; the rectangle drawn with the mouse scales the letters after.
  QCOMPARE(std::lround(prepared->FontSizePt()), 24L);
  PlaceWithMouse(W());
  QVERIFY(!W().Card().PreparedShape());
  auto* text = dynamic_cast<dtp::TdtpCurvedText*>(Topmost(W()));
  QVERIFY(text);
  QCOMPARE(text->Text(), std::u16string(u"Hallo Welt"));
  QCOMPARE(text->CurveAngle(), 45.0f);
  QVERIFY(text->IsBold());
  QCOMPARE(text->EffectCount(), 7);
  // Its bounds changing refreshes the commands.
  QVERIFY(static_cast<bool>(text->OnBoundsChanged));

  // The next use shows the last kind and text again.
  WhenModal<TextDialog>([](TextDialog* d) {
    // reject closes this second opening without preparing another shape.
    QVERIFY(d->KindButton(TTextKind::Round)->isChecked());
    QCOMPARE(Child<QLineEdit>(d, "textBox")->text(), QString("Hallo Welt"));
    d->reject();
  });
  QTest::mouseClick(ButtonOf(W(), Command::InsertText), Qt::LeftButton);
}

// Triggers the action rather than the button. A cancelled dialog must leave neither a prepared
// shape nor an extra shape on the page.
void InsertCommandsTest::cancelledTextDialogInsertsNothing() {
  const int before = W().Card().ShapeCount();
  WhenModal<TextDialog>([](TextDialog* d) {
    QTest::mouseClick(Child<QPushButton>(d, "cancelButton"), Qt::LeftButton);
  });
  W().Action(Command::InsertText)->trigger();
  QVERIFY(!W().Card().PreparedShape());
  QCOMPARE(W().Card().ShapeCount(), before);
}

// Whenever the dialog opens, its text (the prefilled "Text", later the last one) is
// selected: what the user types replaces it.
void InsertCommandsTest::textDialogOpensWithItsTextSelected() {
  // The first round sees the prefilled "Text" and the second sees "Erster". In both, the box holds
  // exactly the typed word afterwards, so the shown text was selected and got replaced.
  for (const QString& typed : {QString("Erster"), QString("Zweiter")}) {
    QString shown, after;
    WhenModal<TextDialog>([&](TextDialog* d) {
      auto* box = d->findChild<QLineEdit*>("textBox");
      QVERIFY(box);
      // QTRY_VERIFY polls, because focus may arrive after the dialog is first shown.
      QTRY_VERIFY(box->hasFocus());
      shown = box->text();
      QTest::keyClicks(box, typed);
      after = box->text();
      QTest::mouseClick(d->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    W().Action(Command::InsertText)->trigger();
    QCOMPARE(after, typed);
    // Returns the card to idle without placing the prepared text, so the next round opens the
    // dialog from the same state.
    W().Card().SetDragState(dtp::dsIdle);
    // Only the first round checks what was shown; the second would show "Erster".
    if (typed == "Erster") QCOMPARE(shown, QString("Text"));
  }
}

// The line break typed into the plain-text box is stored as "\r\n". The list's third entry, index
// 2, is stored as alignment value 1.
void InsertCommandsTest::textBlockTakesLinesAndAlignment() {
  WhenModal<TextBlockDialog>([](TextBlockDialog* d) {
    QCOMPARE(d->windowTitle(), QString("Mehrzeiligen Text einfügen"));
    Child<QPlainTextEdit>(d, "textBox")->setPlainText("Liebe Anna,\nalles Gute!");
    Child<QComboBox>(d, "alignmentList")->setCurrentIndex(2); // "rechts"
    QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
  });
  QTest::mouseClick(ButtonOf(W(), Command::InsertTextBlock), Qt::LeftButton);
  PlaceWithMouse(W());
  auto* block = dynamic_cast<dtp::TdtpMemoShape*>(Topmost(W()));
  QVERIFY(block);
  QCOMPARE(block->Text(), std::u16string(u"Liebe Anna,\r\nalles Gute!"));
  QCOMPARE(block->Alignment(), uint8_t(1));
  QVERIFY(block->AllowResize());
}

// hint is a prefix matched against the placed shape's Hint. For pictures its first space-separated
// word is also the file picked. An empty hint matches any shape.
void InsertCommandsTest::picturesAndShapesFromTheMenu_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<QString>("className");
  QTest::addColumn<QString>("hint");
  QTest::newRow("clip-art") << int(Command::InsertPicture) << "TdtpExposedMetafile"
                            << "herz.emf";
  // The bitmap's hint goes on after its file name with " (", so the prefix includes it.
  QTest::newRow("picture") << int(Command::InsertPicture) << "TdtpBitmapShape"
                           << "hintergrund-rosa.png (";
  QTest::newRow("line") << int(Command::InsertLine) << "TdtpLineShape"
                        << "";
  QTest::newRow("circle") << int(Command::InsertCircle) << "TdtpEllipseShape"
                          << "";
  QTest::newRow("rectangle") << int(Command::InsertRectangle) << "TdtpRectangleShape"
                             << "";
  QTest::newRow("round rectangle") << int(Command::InsertRoundRect) << "TdtpRoundRectShape"
                                   << "";
}

void InsertCommandsTest::picturesAndShapesFromTheMenu() {
  QFETCH(int, command);
  QFETCH(QString, className);
  QFETCH(QString, hint);
  const Command id = static_cast<Command>(command);
  if (id == Command::InsertPicture) {
    // section(' ', 0, 0) turns "hintergrund-rosa.png (" into "hintergrund-rosa.png" and leaves
    // "herz.emf" as it is. baseName then strips the extension for the name PickPicture expects.
    const QString file = hint.section(' ', 0, 0);
    PickPicture(QFileInfo(file).baseName(), kAssets + "img/" + file);
  }
  // The command is chosen through the "Einfügen" menu, not its button.
  ChooseFromMenu(W(), "Einfügen", W().Action(id));
  QVERIFY(W().Card().PreparedShape());
  PlaceWithMouse(W());
  dtp::TdtpShape* s = Topmost(W());
  QVERIFY(s);
  QCOMPARE(QString::fromStdString(s->ClassName()), className);
  QVERIFY(QString::fromStdString(s->Hint()).startsWith(hint));
  // A width over 10 mm shows that the dragged rectangle, not an empty size, set the shape's
  // bounds.
  QVERIFY(s->DocWidth() > 10);
}

// An empty file makes the test write its own large photo into a temporary folder.
void InsertCommandsTest::pictureIsPlacedByOneClick_data() {
  QTest::addColumn<QString>("file");
  QTest::newRow("clip-art") << kAssets + "img/herz.emf";
  QTest::newRow("photo wider than the page") << "";
}

// One click with the picture command puts the picture there at its own size, as a click
// puts a text; a picture larger than a panel's room is fitted within it, in its
// proportions.
void InsertCommandsTest::pictureIsPlacedByOneClick() {
  // The temporary folder lives until the test ends, so the generated file stays readable while it
  // is inserted.
  QFETCH(QString, file);
  QTemporaryDir folder;
  if (file.isEmpty()) {
    // 203 x 135 mm at its own size: wider than the page, and few pixels enough to be kept.
    QImage photo(1200, 800, QImage::Format_RGB32);
    photo.fill(QColor(200, 120, 40));
    file = folder.filePath("foto.png");
    QVERIFY(photo.save(file, "PNG"));
  }
  // A separately made picture of the same file gives the natural size to compare against.
  const auto natural = MakePicture(file.toStdString());
  W().InsertPicture(file);
  QVERIFY(W().Card().PreparedShape());
  dtp::TdtpDocument& card = W().Card();
  dtp::TdtpPage& page = *card.CurrentPage();
  // The target is 20 mm right of and 30 mm below the page's corner, converted to viewport pixels
  // for the click.
  const dtp::TFloatPoint p = card.DocToScreen({page.DocLeft() + 20, page.DocTop() + 30});
  const int before = card.ShapeCount();
  QTest::mouseClick(W().View().viewport(), Qt::LeftButton, {}, QPoint(qRound(p.X), qRound(p.Y)));
  QCOMPARE(card.ShapeCount(), before + 1);
  QVERIFY(!card.PreparedShape());
  const dtp::TdtpShape* s = Topmost(W());
  QVERIFY(s->Selected());
  const QString where = QString("%1 %2 %3 x %4")
                            .arg(s->DocLeft())
                            .arg(s->DocTop())
                            .arg(s->DocWidth())
                            .arg(s->DocHeight());
  // At the click (the grid may take it to its nearest line).
  QVERIFY2(std::abs(s->DocLeft() - 20) < 1 && std::abs(s->DocTop() - 30) < 1, qPrintable(where));
  // The room is the page less its margins; a picture larger than it in either direction is
  // expected to be scaled down.
  const float roomWidth = page.DocWidth() - page.MarginLeft() - page.MarginRight();
  const float roomHeight = page.DocHeight() - page.MarginTop() - page.MarginBottom();
  const float w = natural->DocWidth(), h = natural->DocHeight();
  // The aspect ratio must survive within 0.01, whether the picture was scaled or not.
  QVERIFY2(std::abs(s->DocWidth() / s->DocHeight() - w / h) < 0.01, qPrintable(where));
  if (w <= roomWidth && h <= roomHeight) {
    QVERIFY2(std::abs(s->DocWidth() - w) < 0.01, qPrintable(where));
  } else {
    // A fitted picture stays within the room (0.01 mm tolerance) and touches it on at least one
    // side.
    QVERIFY2(s->DocWidth() <= roomWidth + 0.01f && s->DocHeight() <= roomHeight + 0.01f,
             qPrintable(where));
    QVERIFY2(std::abs(s->DocWidth() - roomWidth) < 0.01 ||
                 std::abs(s->DocHeight() - roomHeight) < 0.01,
             qPrintable(where));
  }
  // Moving the mouse on changes nothing any more.
  QTest::mouseMove(W().View().viewport(), QPoint(qRound(p.X) + 80, qRound(p.Y) + 60));
  QCOMPARE(card.ShapeCount(), before + 1);
}

// The assets are redirected to an empty "img" folder. The circle command then cannot find its
// texture under img/textur/default.jpg. The box's text and details are captured, and nothing may
// be prepared.
void InsertCommandsTest::missingTextureIsReportedAndNothingInserted() {
  QTemporaryDir folder;
  QVERIFY(QDir(folder.path()).mkpath("img"));
  const AssetsFolderOverride assets(folder.path());
  QString message, details;
  // The answer is registered before the menu choice that brings up the message box.
  AnswerMessageBox(QMessageBox::Ok, &message, nullptr, &details);
  ChooseFromMenu(W(), "Einfügen", W().Action(Command::InsertCircle));
  // QTRY_VERIFY polls, because the box may appear only after ChooseFromMenu returns.
  QTRY_VERIFY(!message.isEmpty());
  QCOMPARE(message, QString("Die Datei „default.jpg“ wurde nicht gefunden."));
  QCOMPARE(details, "File does not exist: " + folder.path() + "/img/textur/default.jpg");
  QVERIFY(!W().Card().PreparedShape());
}

// choose opens the background dialog from its button, browses to a file and picks stretched or
// tiled placement. A second choice replaces the first: the page still holds one shape, now naming
// the second file.
void InsertCommandsTest::backgroundIsReplacedAndRemoved() {
  dtp::TdtpPage& page = *W().Card().CurrentPage();
  const auto choose = [this](const QString& file, bool tiled) {
    WhenModal<BackgroundDialog>([file, tiled](BackgroundDialog* d) {
      ChooseFile(file);
      QTest::mouseClick(Child<QPushButton>(d, "browseButton"), Qt::LeftButton);
      // Choosing a picture chooses the picture background.
      QVERIFY(Child<QRadioButton>(d, "textureButton")->isChecked());
      QCOMPARE(Child<FileLabel>(d, "fileLabel")->FileName(), file);
      Child<QRadioButton>(d, tiled ? "tileButton" : "stretchButton")->setChecked(true);
      QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(ButtonOf(W(), Command::Background), Qt::LeftButton);
  };
  const QString first = kAssets + "img/hintergrund-himmel.jpg";
  const QString second = kAssets + "img/textur/marmor.jpg";
  choose(first, false);
  choose(second, true);
  QCOMPARE(page.ShapeCount(), 1);
  QCOMPARE(QString::fromStdString(BackgroundOf(page).FileName), second);

  // The background cannot be selected with the mouse.
  QTest::mouseClick(W().View().viewport(), Qt::LeftButton, {}, QPoint(150, 150));
  QCOMPARE(W().Card().SelectedCount(), 0);

  // The dialog shows the page's background; "kein Hintergrund" removes it.
  WhenModal<BackgroundDialog>([second](BackgroundDialog* d) {
    QVERIFY(Child<QRadioButton>(d, "textureButton")->isChecked());
    QVERIFY(Child<QRadioButton>(d, "tileButton")->isChecked());
    QCOMPARE(Child<FileLabel>(d, "fileLabel")->FileName(), second);
    Child<QRadioButton>(d, "noneButton")->click();
    QTest::mouseClick(Child<QPushButton>(d, "okButton"), Qt::LeftButton);
  });
  QTest::mouseClick(ButtonOf(W(), Command::Background), Qt::LeftButton);
  QCOMPARE(page.ShapeCount(), 0);
}

// The wavy text is added first and lies at the bottom, so the bold and italic buttons act on it.
// The shadow button turns shadows on for both shapes.
void InsertCommandsTest::boldItalicShadowFollowTheirButtons() {
  auto* text = static_cast<dtp::TdtpTextBaseShape*>(AddSelected(W(), Wavy));
  dtp::TdtpShape* picture = AddSelected(W(), Picture, 70, 50);
  W().UpdateControls();
  QTest::mouseClick(ButtonOf(W(), Command::Bold), Qt::LeftButton);
  QVERIFY(text->IsBold());
  QTest::mouseClick(ButtonOf(W(), Command::Italic), Qt::LeftButton);
  QVERIFY(text->IsItalic());
  QTest::mouseClick(ButtonOf(W(), Command::Shadow), Qt::LeftButton);
  QVERIFY(SlotEnabled(text, TTextSlot::Shadow));
  QVERIFY(SlotEnabled(picture, TPictureSlot::Shadow));
  // The popup's entries toggle the buttons.
  Child<QMenu>(&W(), "popupMenu")->aboutToShow();
  W().Action(Command::Bold)->trigger();
  QVERIFY(!text->IsBold());
  QVERIFY(!ButtonOf(W(), Command::Bold)->isChecked());
  // The Shadow action, triggered while the button is pressed, turns the picture's shadow off
  // again.
  W().Action(Command::Shadow)->trigger();
  QVERIFY(!SlotEnabled(picture, TPictureSlot::Shadow));
  // Each was one step of undo.
  W().Action(Command::Undo)->trigger();
  QVERIFY(SlotEnabled(picture, TPictureSlot::Shadow));
}

// QColor(0, 128, 255) is read back as 0xFF8000, with blue in the high byte and red in the low
// byte. Choosing a plain colour also switches the enabled gradient off.
void InsertCommandsTest::colourSwitchesTextFillsOff() {
  dtp::TdtpShape* text = AddSelected(W(), Curved);
  SlotEffect<dtp::TdtpGradientEffect>(text, TTextSlot::Gradient)->SetEnabled(true);
  W().UpdateControls();
  WhenModal<QColorDialog>([](QColorDialog* d) {
    d->setCurrentColor(QColor(0, 128, 255));
    d->accept();
  });
  QTest::mouseClick(ButtonOf(W(), Command::Color), Qt::LeftButton);
  QCOMPARE(FillColorOf(text), 0xFF8000);
  QVERIFY(!SlotEnabled(text, TTextSlot::Gradient));
}

// The first text is set to 13.6 pt, and the font dialog opens rounded to 14 from it. The chosen
// family, size and italic then reach every selected text, the text block included.
void InsertCommandsTest::fontDialogChangesEverySelectedText() {
  auto* first = static_cast<dtp::TdtpTextBaseShape*>(AddSelected(W(), Curved));
  auto* second = static_cast<dtp::TdtpTextBaseShape*>(AddSelected(W(), Block, 60, 50));
  first->SetFontSizePt(13.6f);
  W().UpdateControls();
  WhenModal<QFontDialog>([](QFontDialog* d) {
    QCOMPARE(d->currentFont().pointSize(), 14);
    QFont font("DejaVu Serif");
    font.setPointSize(20);
    font.setItalic(true);
    d->setCurrentFont(font);
    d->accept();
  });
  QTest::mouseClick(ButtonOf(W(), Command::Font), Qt::LeftButton);
  for (dtp::TdtpTextBaseShape* t : {first, second}) {
    QCOMPARE(QString::fromStdString(t->GetFontName()), QString("DejaVu Serif"));
    QCOMPARE(std::lround(t->FontSizePt()), 20L);
    QVERIFY(t->IsItalic());
  }
}

// Page 148 x 105 mm, margins 5/6/7/8, shape 40 x 25 at (20, 20). Right: 148 - 7 - 40 = 101.
// Centre: (148 - 40) / 2 = 54, with no margins. Bottom: 105 - 8 - 25 = 72. Middle: (105 - 25) / 2
// = 40. Each command moves only one coordinate.
void InsertCommandsTest::oneShapeIsAlignedAgainstThePage_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<float>("left");
  QTest::addColumn<float>("top");
  // The page is 148 x 105 mm with margins 5, 6, 7, 8 (left, top, right, bottom); the shape
  // is 40 x 25 mm at (20, 20).
  QTest::newRow("links") << int(Command::AlignLeft) << 5.f << 20.f;
  QTest::newRow("rechts") << int(Command::AlignRight) << 101.f << 20.f;
  QTest::newRow("zentriert, margins ignored") << int(Command::AlignCenter) << 54.f << 20.f;
  QTest::newRow("oben") << int(Command::AlignTop) << 20.f << 6.f;
  QTest::newRow("unten") << int(Command::AlignBottom) << 20.f << 72.f;
  QTest::newRow("horizontal centres vertically") << int(Command::AlignMiddle) << 20.f << 40.f;
}

void InsertCommandsTest::oneShapeIsAlignedAgainstThePage() {
  QFETCH(int, command);
  QFETCH(float, left);
  QFETCH(float, top);
  dtp::TdtpPage& page = *W().Card().CurrentPage();
  page.SetIsDefaultPage(false);
  page.SetMarginLeft(5);
  page.SetMarginTop(6);
  page.SetMarginRight(7);
  page.SetMarginBottom(8);
  dtp::TdtpShape* s = AddSelected(W(), Circle);
  W().UpdateControls();
  // Alignment is chosen through the "Ausrichtung" menu, with a single shape selected.
  ChooseFromMenu(W(), "Ausrichtung", W().Action(static_cast<Command>(command)));
  QCOMPARE(s->DocLeft(), left);
  QCOMPARE(s->DocTop(), top);
}

// "Form" in the right-click menu: the outlines as commands with their drawings, pressed for
// the photo's own outline; choosing "Herz" cuts the photo (clip-art keeps its box) as one
// undo step.
void InsertCommandsTest::photoTakesAHeartFromThePopup() {
  // The photo is added first and lies at the bottom of the selection. The clip-art beside it is
  // added second.
  auto* photo = static_cast<dtp::TdtpBitmapShape*>(AddSelected(W(), Picture));
  dtp::TdtpShape* clip = AddSelected(W(), Clip, 80, 20);
  auto* popup = Child<QMenu>(&W(), "popupMenu");
  auto* outlines = Child<QMenu>(&W(), "outlineMenu");
  QVERIFY(popup && outlines);
  // Refreshes the outline entries for the current selection before they are read.
  popup->aboutToShow();
  QStringList names;
  QList<QImage> drawings; // each outline has a drawing of its own
  for (QAction* a : outlines->actions()) {
    // The '&' is stripped so that names compare as displayed.
    names << QString(a->text()).remove('&'); // as read, without the Alt letter
    QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    QCOMPARE(a->isChecked(), names.last() == "Rechteck");
    QVERIFY2(a->isIconVisibleInMenu(), qPrintable(a->text())); // the menu shows the drawings
    const QImage drawing = a->icon().pixmap(32).toImage();
    QVERIFY2(!drawing.isNull(), qPrintable(a->text()));
    // QImage equality is used, so no two outlines may share an identical drawing.
    QVERIFY2(!drawings.contains(drawing), qPrintable(a->text()));
    drawings << drawing;
  }
  QCOMPARE(names, (QStringList{"Rechteck", "Oval", "Herz", "Stern", "Runde Ecken", "Wellenrand"}));
  // "Herz" is the third entry, index 2, and must be the OutlineHeart action itself.
  QAction* heart = outlines->actions().value(2);
  QCOMPARE(heart, W().Action(Command::OutlineHeart));
  const int steps = W().Card().UndoCount();
  heart->trigger();
  QCOMPARE(photo->Outline(), dtp::poHeart);
  QCOMPARE(W().Card().UndoCount(), steps + 1);
  popup->aboutToShow();
  QVERIFY(heart->isChecked());
  QVERIFY(!W().Action(Command::OutlineRectangle)->isChecked());
  // Chosen again, the entry stays pressed and nothing changes.
  heart->trigger();
  QVERIFY(heart->isChecked());
  QCOMPARE(W().Card().UndoCount(), steps + 1);
  W().Action(Command::Undo)->trigger();
  QCOMPARE(photo->Outline(), dtp::poRectangle);
  popup->aboutToShow();
  QVERIFY(W().Action(Command::OutlineRectangle)->isChecked());
  // Clip-art first in the selection has no outlines to offer.
  W().Card().ClearSelection();
  clip->SetSelected(true);
  popup->aboutToShow();
  for (QAction* a : outlines->actions()) QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
}

QTEST_MAIN(InsertCommandsTest)
#include "insert_commands_test.moc"
