/*
 * Loads the greetings book from the application folder and shows it as a filterable,
 * single-selection list. The occasion and kind combo boxes and the search field each trigger
 * Refill, which asks FindGreetings for the occasion and search matches, drops entries of other
 * kinds and selects the first row. ChooseGreeting keeps one dialog per parent, rereads the book on
 * every call, presets occasion then kind, and returns the selected item's text only when the
 * dialog is accepted. Two small helpers join a verse onto one line and build the button that opens
 * the chooser.
 */
#include "app/ui/dialogs/greeting_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "app/card/app_folder.h"
#include "app/card/occasions.h"
#include "app/ui/error_messages.h"
#include "app/ui/widgets/dialog_helpers.h"

namespace kartolino {

using namespace dtp::card;

namespace {

constexpr const char* kBookName = "sprueche.txt";

// The folder string and the file name are joined as they are; no separator is inserted here.
QString BookFile() {
  return QString::fromStdString(AppFolder()) + kBookName;
}

} // namespace

GreetingDialog::GreetingDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("greetingDialog");
  setWindowTitle(tr("Spruch auswählen"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  m_Occasions = new QComboBox(this);
  m_Occasions->setObjectName("occasionList");
  // Item data is the occasion number, with -1 standing for every occasion; Refill passes it to
  // FindGreetings unchanged.
  m_Occasions->addItem(tr("Alle Anlässe"), -1);
  for (int i = 0; i < kOccasionCount; ++i)
    m_Occasions->addItem(QCoreApplication::translate("Occasion", OccasionName(i)), i);
  // One row more than there are occasions, so "Alle Anlässe" and every occasion show without
  // scrolling.
  m_Occasions->setMaxVisibleItems(kOccasionCount + 1);

  m_Kinds = new QComboBox(this);
  m_Kinds->setObjectName("kindList");
  // Data kAllKinds lets Refill skip the kind test; the other items carry TGreetingKind values as
  // int, which PresetKind finds through findData.
  m_Kinds->addItem(tr("Alle Arten"), kAllKinds);
  m_Kinds->addItem(tr("Vorderseite"), int(gkFront));
  m_Kinds->addItem(tr("Innen"), int(gkVerse));
  m_Kinds->addItem(tr("Gruß"), int(gkSignature));

  m_Search = new QLineEdit(this);
  m_Search->setObjectName("searchBox");
  m_Search->setPlaceholderText(tr("Suchen …"));
  m_Search->setClearButtonEnabled(true);

  auto* filters = new QGridLayout;
  filters->addWidget(new QLabel(tr("Anlass:"), this), 0, 0);
  filters->addWidget(m_Occasions, 0, 1);
  filters->addWidget(new QLabel(tr("Art:"), this), 0, 2);
  filters->addWidget(m_Kinds, 0, 3);
  filters->addWidget(new QLabel(tr("Suche:"), this), 1, 0);
  filters->addWidget(m_Search, 1, 1, 1, 3);
  filters->setColumnStretch(1, 2);
  filters->setColumnStretch(3, 1);

  m_List = new QListWidget(this);
  m_List->setObjectName("greetingList");
  m_List->setAlternatingRowColors(true);
  m_List->setWordWrap(true);
  m_List->setSpacing(2);
  m_List->setSelectionMode(QAbstractItemView::SingleSelection);
  m_List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  m_Count = new QLabel(this);
  m_Count->setObjectName("countLabel");

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filters);
  layout->addWidget(m_List, 1);
  auto* foot = FootButtons(this, QT_TRANSLATE_NOOP("Dialogs", "OK"), m_Ok, &m_Cancel);
  foot->insertWidget(0, m_Count);
  layout->addLayout(foot);
  resize(520, 560);

  connect(m_Occasions, &QComboBox::currentIndexChanged, this, [this] { Refill(); });
  connect(m_Kinds, &QComboBox::currentIndexChanged, this, [this] { Refill(); });
  connect(m_Search, &QLineEdit::textChanged, this, [this] { Refill(); });
  // OK is usable only while some row is current; Refill relies on this when it selects row 0.
  connect(m_List, &QListWidget::currentRowChanged, this,
          [this](int row) { m_Ok->setEnabled(row >= 0); });
  // Activating an item (double click or Enter) accepts the dialog with that item current.
  connect(m_List, &QListWidget::itemActivated, this, &QDialog::accept);
  connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool GreetingDialog::ReadBook() {
  const QString file = BookFile();
  try {
    m_Book = LoadGreetings(QDir::toNativeSeparators(file).toStdString());
  } catch (const std::exception& e) {
    // On a failed read the list is emptied first, so the count shows zero behind the message and
    // nothing stale can be chosen.
    m_Book.clear();
    Refill();
    ShowErrorReport(parentWidget(),
                    {tr("Die Sprüche konnten nicht gelesen werden. Die Datei „%1“ fehlt oder "
                        "ist beschädigt.")
                         .arg(QDir::toNativeSeparators(file)),
                     QString::fromStdString(e.what())},
                    "greetingError", QMessageBox::Warning);
    return false;
  }
  Refill();
  return true;
}

void GreetingDialog::PresetKind(int kind) {
  const int index = m_Kinds->findData(kind);
  // An unknown kind has no item (findData gives -1) and falls back to index 0, "Alle Arten".
  m_Kinds->setCurrentIndex(index < 0 ? 0 : index);
  // Refilled here as well, since the combo box signals only when the index actually changes.
  Refill();
}

void GreetingDialog::PresetOccasion(int occasion) {
  // A repeat of the last preset occasion is ignored, so a choice the user made since then stays:
  // opened for occasion 3, switched to 5, opened again for 3 shows 5; opened for 4 shows 4.
  // Negative means the card has none.
  if (occasion < 0 || occasion == m_PresetOccasion) return;
  m_PresetOccasion = occasion;
  const int index = m_Occasions->findData(occasion);
  // An occasion with no item leaves the combo box as it is, though it is still remembered as the
  // last preset.
  if (index >= 0) m_Occasions->setCurrentIndex(index);
}

QString GreetingDialog::ChosenText() const {
  const QListWidgetItem* item = m_List->currentItem();
  // A current item that is not selected counts as no choice and gives an empty string.
  return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
}

void GreetingDialog::Refill() {
  const int occasion = m_Occasions->currentData().toInt();
  const int kind = m_Kinds->currentData().toInt();
  m_List->clear();
  // FindGreetings narrows by occasion and search text; the kind is filtered here.
  for (const TGreeting* g : FindGreetings(m_Book, occasion, m_Search->text().toStdString())) {
    if (kind != kAllKinds && int(g->Kind) != kind) continue;
    const QString text = QString::fromStdString(g->Text);
    auto* item = new QListWidgetItem(text, m_List);
    // The full text is kept in the item data, which ChosenText returns.
    item->setData(Qt::UserRole, text);
    // Under every occasion the greeting's own is named, so a search across them tells.
    if (occasion < 0)
      item->setToolTip(QCoreApplication::translate("Occasion", OccasionName(g->Occasion)));
  }
  m_Count->setText(tr("Sprüche: %1").arg(m_List->count()));
  // Disabled first so an empty list leaves OK off; selecting row 0 emits currentRowChanged and
  // enables it again.
  m_Ok->setEnabled(false);
  if (m_List->count() > 0) m_List->setCurrentRow(0);
}

QString ChooseGreeting(QWidget* parent, int kind, int occasion) {
  // One chooser per dialog: it keeps the occasion and the search for the next time.
  auto* dialog = parent->findChild<GreetingDialog*>(QString(), Qt::FindDirectChildrenOnly);
  if (!dialog) dialog = new GreetingDialog(parent);
  // The book is read anew each time; on failure the error has been shown and the dialog stays
  // hidden.
  if (!dialog->ReadBook()) return {};
  // Occasion before kind: PresetKind refills the list once both filters are set.
  dialog->PresetOccasion(occasion);
  dialog->PresetKind(kind);
  dialog->SearchBox()->setFocus();
  return dialog->exec() == QDialog::Accepted ? dialog->ChosenText() : QString();
}

QString GreetingAsOneLine(const QString& text) {
  static const QRegularExpression kBreaks(QStringLiteral("\\s*\\n\\s*"));
  // Each line break together with the whitespace around it becomes one space, then the ends are
  // trimmed: "Alles Gute\n  zum Fest\n" gives "Alles Gute zum Fest".
  return QString(text).replace(kBreaks, QStringLiteral(" ")).trimmed();
}

QPushButton* MakeGreetingButton(QWidget* parent) {
  auto* button =
      new QPushButton(QCoreApplication::translate("Dialogs", "Spruch auswählen …"), parent);
  button->setObjectName("greetingButton");
  button->setToolTip(
      QCoreApplication::translate("Dialogs", "Einen Spruch für den Anlass der Karte wählen"));
  return button;
}

} // namespace kartolino
