/*
 * Shows the document's pages as a vertical column of thumbnails and turns a click, or a move of
 * the current item, into a change of the document's current page. focusInEvent and ItemChosen
 * share m_Syncing: while the list aligns its own current item with the document, ItemChosen
 * ignores the change.
 */
#include "app/ui/view/page_list.h"

#include <QItemSelectionModel>
#include <QScopedValueRollback>

#include "engine/model/document.h"
#include "engine/model/page.h"

namespace kartolino {

using namespace dtp;

PageList::PageList(QWidget* parent) : QListView(parent) {
  setObjectName("pageList");
  setViewMode(QListView::IconMode);
  setFlow(QListView::TopToBottom);
  setWrapping(false);
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::SelectedClicked);
  setSpacing(4);
  setWordWrap(true);
  setFixedWidth(kWidth);
  setModel(&m_Model);
  // A click reaches ItemChosen even on the item that is already current, which currentChanged
  // alone would not report.
  connect(this, &QListView::clicked, this, &PageList::ItemChosen);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { ItemChosen(current); });
}

void PageList::SetDocument(TdtpDocument* doc) {
  m_Doc = doc;
  m_Model.SetDocument(doc);
}

void PageList::focusInEvent(QFocusEvent* event) {
  // Entering the list never changes the page: without a current item, the list would make
  // its first page current.
  if (m_Doc && !currentIndex().isValid() && m_Doc->CurrentPageIndex() < m_Model.rowCount()) {
    // m_Syncing returns to its old value when the block ends, so only this one setCurrentIndex is
    // ignored.
    const QScopedValueRollback quiet(m_Syncing, true);
    // NoUpdate moves the current item without touching the selection.
    selectionModel()->setCurrentIndex(m_Model.index(m_Doc->CurrentPageIndex()),
                                      QItemSelectionModel::NoUpdate);
  }
  QListView::focusInEvent(event);
}

void PageList::ItemChosen(const QModelIndex& index) {
  if (!m_Doc || !index.isValid() || m_Syncing) return;
  m_Doc->SetCurrentPageIndex(index.row());
  // The shape selection belongs to the old page, so it is dropped before the window updates its
  // controls.
  m_Doc->ClearSelection();
  if (OnPageSelected) OnPageSelected();
  if (TdtpPage* page = m_Doc->CurrentPage(); page && page->ThumbnailDirty())
    page->UpdateThumbnail();
  m_Doc->ZoomToPage();
}

} // namespace kartolino
