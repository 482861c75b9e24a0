/*
 * Builds the help dialog: a search row, a chapter list beside a QTextBrowser, and Back and Close
 * buttons. ShowHelp loads the page HelpFile picks, then FillContents reads that loaded document's
 * second-level headings into the chapter list, and ShowChapter later scrolls to one of them. Find
 * marks every match with extra selections, selects the next one and scrolls to it. Because chapter
 * positions and marks belong to one loaded document, both are rebuilt after each load.
 */
#include "app/ui/help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "app/card/app_folder.h"

namespace kartolino {

namespace {

// The colour every found place is marked with; the current one is the selection.
const QColor kFoundColor(0xff, 0xe0, 0x70);

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent, Qt::Window) {
  setObjectName("helpWindow");
  setWindowTitle(tr("Kartolino – Hilfe"));
  m_Browser = new QTextBrowser(this);
  m_Browser->setObjectName("helpBrowser");
  m_Browser->setOpenLinks(true);
  m_Browser->setOpenExternalLinks(true);

  m_Search = new QLineEdit(this);
  m_Search->setObjectName("helpSearch");
  m_Search->setPlaceholderText(tr("Suchen …"));
  m_Search->setClearButtonEnabled(true);
  auto* searchLabel = new QLabel(tr("&Suchen:"), this);
  searchLabel->setBuddy(m_Search);
  m_Found = new QLabel(this);
  m_Found->setObjectName("helpFound");
  m_Found->setMinimumWidth(120);
  // Moving the cursor to the top first makes Find pick the first match, while Enter below keeps
  // the current selection and so steps on to the next one.
  connect(m_Search, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Typing searches from the top again.
    QTextCursor top(m_Browser->document());
    m_Browser->setTextCursor(top);
    Find(text);
  });
  connect(m_Search, &QLineEdit::returnPressed, this, [this] { Find(m_Search->text()); });

  m_Contents = new QListWidget(this);
  m_Contents->setObjectName("helpContents");
  m_Contents->setWordWrap(true);
  m_Contents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Both signals are connected so a single click and keyboard activation each jump to the chapter.
  connect(m_Contents, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { ShowChapter(m_Contents->row(item)); });
  connect(m_Contents, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ShowChapter(m_Contents->row(item)); });

  auto* split = new QSplitter(this);
  split->addWidget(m_Contents);
  split->addWidget(m_Browser);
  split->setStretchFactor(1, 1);
  split->setSizes({240, 700});

  m_Close = new QPushButton(tr("Schließen"), this);
  m_Close->setObjectName("closeButton");
  // Without this, Enter in the search field could also press this button, since dialog buttons are
  // auto-default.
  m_Close->setAutoDefault(false);
  auto* back = new QPushButton(tr("Zurück"), this);
  back->setObjectName("backButton");
  back->setAutoDefault(false);
  back->setEnabled(false);
  connect(back, &QPushButton::clicked, m_Browser, &QTextBrowser::backward);
  // Back stays enabled only while the browser has a page to go back to.
  connect(m_Browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(m_Close, &QPushButton::clicked, this, &QDialog::close);
  auto* search = new QHBoxLayout;
  search->addWidget(searchLabel);
  search->addWidget(m_Search, 1);
  search->addWidget(m_Found);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back);
  buttons->addStretch(1);
  buttons->addWidget(m_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(search);
  layout->addWidget(split, 1);
  layout->addLayout(buttons);
  resize(960, 680);
}

QString HelpWindow::HelpFile() {
  const QString folder = QString::fromStdString(dtp::card::AppFolder()) + "hilfe/";
  const QString code = QLocale::languageToCode(QLocale().language(), QLocale::ISO639Part1);
  // German is written in index.htm itself, so it never looks for an index_de.htm.
  if (!code.isEmpty() && code != QStringLiteral("de")) {
    const QString own = folder + "index_" + code + ".htm";
    if (QFileInfo::exists(own)) return own;
  }
  return folder + "index.htm";
}

void HelpWindow::ShowHelp() {
  const QString file = HelpFile();
  if (QFileInfo::exists(file)) {
    m_Browser->setSource(QUrl::fromLocalFile(file));
  } else {
    m_Browser->setPlainText(tr("Die Hilfeseite wurde nicht gefunden:\n%1").arg(file));
  }
  FillContents();
  // Loading replaces the document, which drops the old marks, so a search still in the field is
  // run again.
  if (!m_Search->text().isEmpty()) Find(m_Search->text());
  show();
  raise();
  activateWindow();
}

// The chapters are the page's second-level headings.
void HelpWindow::FillContents() {
  m_Contents->clear();
  for (QTextBlock b = m_Browser->document()->begin(); b.isValid(); b = b.next()) {
    if (b.blockFormat().headingLevel() != 2) continue;
    auto* item = new QListWidgetItem(b.text().simplified(), m_Contents);
    // The block's character position lets ShowChapter find the heading again; it is only valid for
    // this document.
    item->setData(Qt::UserRole, b.position());
  }
}

void HelpWindow::ShowChapter(int row) {
  const QListWidgetItem* item = m_Contents->item(row);
  if (!item) return;
  const QTextBlock block = m_Browser->document()->findBlock(item->data(Qt::UserRole).toInt());
  QTextCursor cursor(block);
  m_Browser->setTextCursor(cursor);
  // Setting the scroll bar to the block's top in document pixels puts the heading at the top of
  // the view.
  const QRectF where = m_Browser->document()->documentLayout()->blockBoundingRect(block);
  m_Browser->verticalScrollBar()->setValue(static_cast<int>(where.top()));
}

void HelpWindow::Find(const QString& text) {
  QTextDocument* doc = m_Browser->document();
  QList<QTextEdit::ExtraSelection> marks;
  if (text.isEmpty()) {
    m_Browser->setExtraSelections(marks);
    m_Found->clear();
    return;
  }
  QTextCharFormat mark;
  mark.setBackground(kFoundColor);
  // Each search starts after the previous match, so the loop ends after the last one.
  for (QTextCursor c = doc->find(text); !c.isNull(); c = doc->find(text, c))
    marks.append({c, mark});
  m_Browser->setExtraSelections(marks);
  if (marks.isEmpty()) {
    m_Found->setText(tr("Nicht gefunden"));
    return;
  }
  // The next place after the selection, else the first.
  const int from = m_Browser->textCursor().selectionEnd();
  qsizetype next = 0;
  while (next < marks.size() && marks[next].cursor.selectionStart() < from) ++next;
  if (next == marks.size()) next = 0;
  m_Browser->setTextCursor(marks[next].cursor);
  // The place a third down the window, with the lines before it to read it in.
  QScrollBar& bar = *m_Browser->verticalScrollBar();
  // cursorRect is in viewport pixels: scroll 400, match top 500 and viewport height 600 give 400 +
  // 500 − 200 = 700, so the match ends up 200 pixels down.
  bar.setValue(bar.value() + m_Browser->cursorRect().top() - m_Browser->viewport()->height() / 3);
  // `next` is zero-based, so 1 is added for the count shown.
  m_Found->setText(tr("%1 von %2").arg(next + 1).arg(marks.size()));
}

} // namespace kartolino
