/*
 * Holds one row per document page and caches one pixmap per row, copied from the engine's
 * thumbnails as PageChanged reports them. The row count follows the document only through
 * PageChanged: after SetDocument or Reset the list stays empty until the next report. Rows without
 * a cached image show the placeholder.
 */
#include "app/ui/view/page_list_model.h"

#include <QImage>
#include <QPainter>

#include "app/ui/card_texts.h"
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace kartolino {

using namespace dtp;

void PageListModel::SetDocument(TdtpDocument* doc) {
  beginResetModel();
  m_Doc = doc;
  // Rows and pictures are dropped even when the same document is set again; PageChanged rebuilds
  // them.
  m_Count = 0;
  m_Images.clear();
  endResetModel();
}

void PageListModel::Reset() {
  SetDocument(m_Doc);
}

QPixmap PageListModel::Placeholder() const {
  QPixmap pixmap(m_ImageSize);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  QFont font("Arial");
  font.setPointSize(24);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(pixmap.rect(), Qt::AlignCenter, "?");
  return pixmap;
}

void PageListModel::PageChanged(TdtpPage* page) {
  if (!m_Doc) return;
  if (page) {
    const QSize size(std::max(1, m_Doc->ThumbnailWidth()), std::max(1, m_Doc->ThumbnailHeight()));
    // A change of thumbnail size makes every cached picture stale, so all of them become
    // placeholders of the new size.
    if (size != m_ImageSize) {
      m_ImageSize = size;
      for (QPixmap& image : m_Images) image = Placeholder();
    }
    const int index = m_Doc->IndexOfPage(page);
    while (index >= 0 && ImageCount() < index + 1) m_Images.push_back(Placeholder());
    if (index >= 0) {
      // The page's picture as the engine has it, copied once into a pixmap.
      if (const TBitmap32* thumb = page->Thumbnail()) {
        // Each row is Width*4 bytes, one 32-bit pixel per column.
        const QImage image(reinterpret_cast<const uchar*>(thumb->Bits()), thumb->Width(),
                           thumb->Height(), thumb->Width() * 4, QImage::Format_RGB32);
        // A copy: the engine frees its thumbnail when it draws the page again.
        m_Images[static_cast<size_t>(index)] = QPixmap::fromImage(image.copy());
      }
    }
  }
  const int pages = m_Doc->PageCount();
  // A changed page count resets the whole model; otherwise all rows are redrawn with their current
  // names and pictures.
  if (pages != m_Count) {
    beginResetModel();
    m_Count = pages;
    endResetModel();
  } else if (m_Count > 0) {
    emit dataChanged(index(0), index(m_Count - 1));
  }
}

int PageListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_Count;
}

QVariant PageListModel::data(const QModelIndex& index, int role) const {
  if (!m_Doc || !index.isValid()) return {};
  const int row = index.row();
  TdtpPage* page = m_Doc->Pages(row);
  if (!page) return {};
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole: {
    // The stored name is edited; shown, a name the program gave is translated.
    if (role == Qt::EditRole) return QString::fromStdString(page->Name());
    return CardPageNameAt(*m_Doc, row);
  }
  case Qt::DecorationRole:
    // Rows past the cache, such as pages added before their thumbnail was reported, show the
    // placeholder.
    return row < ImageCount() ? m_Images[static_cast<size_t>(row)] : Placeholder();
  default:
    return {};
  }
}

bool PageListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!m_Doc || role != Qt::EditRole) return false;
  TdtpPage* page = m_Doc->Pages(index.row());
  if (!page) return false;
  // Only the edit role renames, and an index whose row has no page is refused.
  page->SetName(value.toString().toStdString());
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags PageListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

} // namespace kartolino
