// A card that names pictures outside its own folder: the window asks once whether to show
// them; Ja shows them (page and page list), Nein and Esc leave them drawn as missing, and
// neither answer is a change of the card.
#include <QDir>
#include <QtTest>

#include "app/ui/view/page_list.h"
#include "card_fixture.h"
#include "engine/codecs/raster_formats.h"
#include "engine/engine_classes.h"
#include "engine/model/page.h"
#include "engine/persistence/storage.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

// Placeholders and the outside pictures are all filled with this opaque colour, and ShowsPicture
// searches drawn output for it.
constexpr dtp::TColor32 kPictureColour = 0xFF20C040u;

// Writes `card`: a page with one picture per name, each naming that outside file as given.
void WriteCardNaming(const QString& card, const QStringList& stored, const QString& scratch) {
  std::vector<std::string> placeholders;
  {
    dtp::TdtpDocument doc;
    // The page list draws the thumbnails itself, with what the card may show.
    doc.SetStoreThumbnails(false);
    doc.SetPageCount(1);
    doc.SetCurrentPageIndex(0);
    for (int i = 0; i < stored.size(); ++i) {
      placeholders.push_back(
          QDir(scratch).filePath(QString("platzhalter%1.png").arg(i)).toStdString());
      dtp::TBitmap32 picture(2, 2);
      picture.Clear(kPictureColour);
      dtp::TdtpPngFormat().SaveToFile(placeholders.back(), picture);
      auto shape = std::make_unique<dtp::TdtpBitmapShape>();
      dtp::TdtpBitmapShape* s = shape.get();
      doc.AddShape(std::move(shape));
      s->Image().LoadFromFile(placeholders.back());
      // External storage puts the file path into the page XML, which is what the text replacement
      // below relies on.
      s->SetStorageMode(dtp::rsExternal);
      s->SetBounds(0, 0, 60, 60);
    }
    doc.SaveToFile(card.toStdString());
  }
  dtp::TvqStorage storage;
  storage.LoadFromFile(card.toStdString());
  const std::vector<uint8_t> bytes = storage.ReadStream("Page0001.xml");
  QString xml =
      QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  for (int i = 0; i < stored.size(); ++i)
    xml.replace(QString::fromStdString(placeholders[size_t(i)]), stored[i]);
  const QByteArray utf8 = xml.toUtf8();
  storage.WriteStream("Page0001.xml", std::vector<uint8_t>(utf8.begin(), utf8.end()));
  storage.SaveToFile(card.toStdString());
}

// OR-ing in 0xFF000000 ignores the pixel's alpha when it is compared with the opaque picture
// colour.
bool ShowsPicture(const dtp::TBitmap32& b) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if ((b.Pixel(x, y) | 0xFF000000u) == kPictureColour) return true;
  return false;
}

// Draws page 0 at scale 1 onto a white 60 x 60 bitmap, the same area the pictures cover.
bool PageShowsPicture(dtp::TdtpDocument& doc) {
  dtp::TBitmap32 out(60, 60);
  out.Clear(0xFFFFFFFFu);
  doc.Pages(0)->DrawTo(out, {0, 0, 60, 60}, 1, false);
  return ShowsPicture(out);
}

} // namespace

class OutsideFilesTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;
  QTemporaryDir m_Dir;

  QString Path(const QString& name) const { return m_Dir.filePath(name); }

private slots:
  // privat/bild.png lies outside the cards' folder and karten/daneben.png beside it; both carry
  // the picture colour.
  void initTestCase() {
    ResetSettings();
    QVERIFY(QDir(m_Dir.path()).mkpath("karten"));
    QVERIFY(QDir(m_Dir.path()).mkpath("privat"));
    QVERIFY(QDir(m_Dir.path()).mkpath("scratch"));
    dtp::TBitmap32 picture(2, 2);
    picture.Clear(kPictureColour);
    for (const QString& f : {Path("privat/bild.png"), Path("karten/daneben.png")})
      dtp::TdtpPngFormat().SaveToFile(f.toStdString(), picture);
  }
  void init() { ResetSettings(); }

  void asksOnceAndShowsOnlyOnJa_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("shown");
    QTest::newRow("Ja") << "Ja" << true;
    QTest::newRow("Nein") << "Nein" << false;
    QTest::newRow("Esc") << "Esc" << false;
  }
  // The card in karten names the same outside file twice, absolutely and as "../privat/bild.png",
  // and the question lists both. The watcher is deleted after OpenCard so it cannot answer later
  // boxes.
  void asksOnceAndShowsOnlyOnJa() {
    QFETCH(QString, answer);
    QFETCH(bool, shown);
    const QString card = Path("karten/karte.wqx");
    WriteCardNaming(card, {Path("privat/bild.png"), "../privat/bild.png"}, Path("scratch"));
    auto w = ShownWindow();
    int asked = 0;
    QString text;
    QPointer<QTimer> watcher = WhenModal<QMessageBox>([&](QMessageBox* box) {
      ++asked;
      text = box->text();
      QCOMPARE(box->objectName(), QString("outsideFilesQuestion"));
      QCOMPARE(box->defaultButton()->text(), QString("Nein"));
      if (answer == "Esc") {
        QTest::keyClick(box, Qt::Key_Escape);
        return;
      }
      for (QAbstractButton* b : box->buttons())
        if (b->text() == answer) b->click();
    });
    QVERIFY(w->OpenCard(card));
    delete watcher;
    QCOMPARE(asked, 1);
    QCOMPARE(text, "Diese Karte verweist auf Bilder außerhalb ihres Ordners:\n" +
                       Path("privat/bild.png") + "\n../privat/bild.png\nAnzeigen?");
    dtp::TdtpDocument& doc = w->Card();
    QCOMPARE(doc.OutsideFilesAllowed(), shown);
    QCOMPARE(PageShowsPicture(doc), shown);
    const dtp::TBitmap32* thumb = doc.Pages(0)->Thumbnail();
    QVERIFY(thumb);
    QCOMPARE(ShowsPicture(*thumb), shown);
    // No answer may mark the card changed or the window modified.
    QVERIFY(!doc.HasUnsavedChanges());
    QVERIFY(!w->isWindowModified());
  }

  // Of eleven outside names, the first eight are listed and the remaining 11 - 8 = 3 are counted.
  void listsEightNamesAndCountsTheRest() {
    QStringList names;
    for (int i = 1; i <= 11; ++i) names << QString("/nirgends/bild%1.png").arg(i);
    const QString card = Path("karten/viele.wqx");
    WriteCardNaming(card, names, Path("scratch"));
    auto w = ShownWindow();
    QString text;
    AnswerQuestion("Nein", &text);
    QVERIFY(w->OpenCard(card));
    QCOMPARE(text, "Diese Karte verweist auf Bilder außerhalb ihres Ordners:\n" +
                       QStringList(names.mid(0, 8)).join("\n") + "\n… und 3 weitere\nAnzeigen?");
  }

  // A card naming only a relative file beside it opens without a question and draws the picture.
  void aCardNamingOnlyFilesBesideItDoesNotAsk() {
    const QString card = Path("karten/daheim.wqx");
    WriteCardNaming(card, {"daneben.png"}, Path("scratch"));
    auto w = ShownWindow();
    int asked = 0;
    QPointer<QTimer> watcher = WhenModal<QMessageBox>([&](QMessageBox* box) {
      ++asked;
      box->close();
    });
    QVERIFY(w->OpenCard(card));
    delete watcher;
    QCOMPARE(asked, 0);
    QVERIFY(PageShowsPicture(w->Card()));
  }
};

QTEST_MAIN(OutsideFilesTest)
#include "outside_files_test.moc"
