// The page list beside the card: its items and their names, renaming a page in it, the
// pictures it shows, and choosing a page by clicking it.
#include <QLineEdit>
#include <QtTest>

#include "app/ui/view/page_list.h"
#include "card_fixture.h"
#include "engine/engine_classes.h"

using namespace kartolino;
using namespace kartolino::test;

namespace {

// The window's page list.
PageList& Pages(MainWindow& w) {
  return *Child<PageList>(&w, "pageList");
}

QStringList Captions(PageList& list) {
  QStringList captions;
  QAbstractItemModel* model = list.model();
  for (int i = 0; i < model->rowCount(); ++i)
    captions << model->index(i, 0).data(Qt::DisplayRole).toString();
  return captions;
}

QPixmap Decoration(PageList& list, int row) {
  return list.model()->index(row, 0).data(Qt::DecorationRole).value<QPixmap>();
}

bool HasDarkPixel(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 96) return true;
  return false;
}

} // namespace

class PageListTest : public QObject {
  Q_OBJECT
  dtp::TEngineScope m_Engine;

private slots:
  void init() { ResetSettings(); }

  void oneItemPerPage() {
    auto w = ShownWindow();
    QCOMPARE(Captions(Pages(*w)),
             (QStringList{"Außenseite, vorne", "Innenseite", "Außenseite, hinten"}));
    // A page added to the card shows up, under its number while it has no name.
    w->Card().AddPage();
    QCOMPARE(Captions(Pages(*w)).value(3), QString("Seite 4"));
    QCOMPARE(Pages(*w).model()->rowCount(), 4);
  }

  void renameThroughTheModel_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("first page") << 0 << "Titel"
                                << "Titel";
    QTest::newRow("empty name shows the number") << 1 << ""
                                                 << "Seite 2";
    QTest::newRow("umlauts and signs") << 2 << "Grüße & Küsse"
                                       << "Grüße & Küsse";
  }

  void renameThroughTheModel() {
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    auto w = ShownWindow();
    QAbstractItemModel* model = Pages(*w).model();
    const QModelIndex index = model->index(row, 0);
    QVERIFY(model->flags(index) & Qt::ItemIsEditable);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QVERIFY(model->setData(index, name, Qt::EditRole));
    QCOMPARE(QString::fromStdString(w->Card().Pages(row)->Name()), name);
    QCOMPARE(index.data(Qt::DisplayRole).toString(), caption);
    // The editor starts from the name itself, not from the shown number.
    QCOMPARE(index.data(Qt::EditRole).toString(), name);
    QVERIFY(!changed.isEmpty());
    // Other roles rename nothing.
    QVERIFY(!model->setData(index, "Anders", Qt::DisplayRole));
    QCOMPARE(QString::fromStdString(w->Card().Pages(row)->Name()), name);
  }

  void renameThroughTheEditor() {
    auto w = ShownWindow();
    PageList& list = Pages(*w);
    const QModelIndex back = list.model()->index(2, 0);
    list.edit(back);
    auto* editor = list.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("Außenseite, hinten"));
    editor->selectAll();
    QTest::keyClicks(editor, "Hinten, Gruss");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(QString::fromStdString(w->Card().Pages(2)->Name()), QString("Hinten, Gruss"));
    QCOMPARE(Captions(list).value(2), QString("Hinten, Gruss"));
    // The other pages keep their names.
    QCOMPARE(Captions(list).value(0), QString("Außenseite, vorne"));
  }

  void placeholdersUntilThumbnails() {
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    PageListModel& model = Pages(*w).Model();
    const QSize thumb(card.ThumbnailWidth(), card.ThumbnailHeight());
    QCOMPARE(model.ImageSize(), thumb);

    const QImage placeholder = model.Placeholder().toImage();
    QCOMPARE(placeholder.size(), thumb);
    // White with a black question mark in the middle.
    QCOMPARE(placeholder.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(placeholder.pixelColor(thumb.width() - 1, thumb.height() - 1), QColor(Qt::white));
    QVERIFY(
        HasDarkPixel(placeholder.copy(thumb.width() / 4, 0, thumb.width() / 2, thumb.height())));

    // Every page has a picture of the thumbnail size; those not yet drawn are the
    // placeholder.
    for (int row = 0; row < card.PageCount(); ++row) {
      const QPixmap picture = Decoration(Pages(*w), row);
      QCOMPARE(picture.size(), thumb);
      const bool drawn = row < model.ImageCount() && card.Pages(row)->HasThumbnail();
      QCOMPARE(picture.toImage() == placeholder, !drawn);
    }

    // A change on the third page draws its thumbnail; the second keeps its placeholder.
    card.SetCurrentPageIndex(2);
    card.AddShape(Circle(false, 10, 10));
    model.PageChanged(card.Pages(2));
    QCOMPARE(model.ImageCount(), 3);
    QVERIFY(Decoration(Pages(*w), 2).toImage() != placeholder);
    if (!card.Pages(1)->HasThumbnail()) QVERIFY(Decoration(Pages(*w), 1).toImage() == placeholder);
  }

  void thumbnailPictureOwnsItsPixels() {
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    PageListModel& model = Pages(*w).Model();
    card.AddShape(Circle());
    model.PageChanged(card.Pages(0));
    const dtp::TBitmap32* thumb = card.Pages(0)->Thumbnail();
    QVERIFY(thumb);
    // The engine frees a thumbnail when it draws the page again; a picture that still
    // pointed into it would be painted from freed memory.
    QVERIFY(model.Image(0).toImage().constBits() != reinterpret_cast<const uchar*>(thumb->Bits()));
  }

  void clickingAnItemChoosesItsPage() {
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    PageList& list = Pages(*w);
    dtp::TdtpShape* circle = card.Shapes(card.AddShape(Circle()));
    circle->SetSelected(true);
    QVERIFY(w->Action(Command::Frame)->isEnabled());
    card.ZoomIn();
    card.ZoomIn();

    const QModelIndex inside = list.model()->index(1, 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(inside).center());
    QCOMPARE(card.CurrentPageIndex(), 1);
    QCOMPARE(card.SelectedCount(), 0);
    QVERIFY(!w->Action(Command::Frame)->isEnabled());
    // The chosen page fits the view: fitting it again changes nothing.
    const float dpm = card.ScreenDpm();
    const float percent = card.ZoomPercent();
    card.ZoomToPage();
    QCOMPARE(card.ScreenDpm(), dpm);
    QCOMPARE(card.ZoomPercent(), percent);

    // Back to the first page, whose thumbnail is out of date: it is drawn again on the way.
    card.Pages(0)->SetThumbnailDirty(true);
    const QModelIndex front = list.model()->index(0, 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(front).center());
    QCOMPARE(card.CurrentPageIndex(), 0);
    QVERIFY(!card.Pages(0)->ThumbnailDirty());
    QCOMPARE(card.ShapeCount(), 1);
  }

  // A change on the page shows in its picture soon after, without leaving the page: a shape
  // added, moved, and the move undone.
  void pictureFollowsThePage_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("shape added") << "add";
    QTest::newRow("shape moved") << "move";
    QTest::newRow("move undone") << "undo";
  }

  void pictureFollowsThePage() {
    QFETCH(QString, change);
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    PageList& list = Pages(*w);
    dtp::TdtpShape* circle = nullptr;
    if (change != "add") {
      circle = card.Shapes(card.AddShape(Circle(false, 10, 10)));
      card.Pages(0)->UpdateThumbnail();
      if (change == "undo") circle->SetDocLeft(60);
      card.Pages(0)->UpdateThumbnail();
    }
    const QImage before = Decoration(list, 0).toImage();
    if (change == "add")
      card.AddShape(Circle(false, 10, 10));
    else if (change == "move")
      circle->SetDocLeft(60);
    else
      QVERIFY(card.Undo());
    QCOMPARE(card.CurrentPageIndex(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(Decoration(list, 0).toImage() != before, 10000);
  }

  void enteringTheListKeepsPageAndSelection() {
    // Focus reaching the list (by Tab, or from a view being disabled) is no choice of a page.
    auto w = ShownWindow();
    dtp::TdtpDocument& card = w->Card();
    card.SetCurrentPageIndex(2);
    dtp::TdtpShape* circle = card.Shapes(card.AddShape(Circle()));
    circle->SetSelected(true);
    Pages(*w).setFocus(Qt::TabFocusReason);
    QVERIFY(Pages(*w).hasFocus());
    QCOMPARE(card.CurrentPageIndex(), 2);
    QCOMPARE(card.SelectedCount(), 1);
    // A click still chooses.
    const QModelIndex front = Pages(*w).model()->index(0, 0);
    QTest::mouseClick(Pages(*w).viewport(), Qt::LeftButton, {},
                      Pages(*w).visualRect(front).center());
    QCOMPARE(card.CurrentPageIndex(), 0);
  }

  void newCardRebuildsTheList_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("post card") << 8 << QStringList{"Vorderseite"};
    QTest::newRow("twice folded") << 4
                                  << QStringList{"Vorderseite", "Innenseite", "Klappseite",
                                                 "Rückseite"};
  }

  void newCardRebuildsTheList() {
    QFETCH(int, format);
    QFETCH(QStringList, captions);
    auto w = ShownWindow();
    RunNewCard(*w, format);
    QCOMPARE(Captions(Pages(*w)), captions);
    // Each item shows its new page's picture, none left over from the pages before.
    for (int row = 0; row < int(captions.size()); ++row) {
      dtp::TdtpPage* page = w->Card().Pages(row);
      QVERIFY(!page->ThumbnailDirty());
      const dtp::TBitmap32* thumb = page->Thumbnail();
      QVERIFY(thumb);
      const QImage expected = QImage(reinterpret_cast<const uchar*>(thumb->Bits()), thumb->Width(),
                                     thumb->Height(), thumb->Width() * 4, QImage::Format_RGB32)
                                  .copy();
      QCOMPARE(Decoration(Pages(*w), row).toImage().convertToFormat(QImage::Format_RGB32),
               expected);
    }
    // Clicking the only or last item still works on the new pages.
    const QModelIndex last = Pages(*w).model()->index(int(captions.size()) - 1, 0);
    QTest::mouseClick(Pages(*w).viewport(), Qt::LeftButton, {},
                      Pages(*w).visualRect(last).center());
    QCOMPARE(w->Card().CurrentPageIndex(), int(captions.size()) - 1);
  }
};

QTEST_MAIN(PageListTest)
#include "page_list_test.moc"
