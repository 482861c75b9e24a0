#pragma once
// The items of the page list: one per page of the card with its thumbnail and its name
// ("Seite %1" when it has none); editing a caption renames the page.

#include <QAbstractListModel>
#include <QPixmap>
#include <vector>

namespace dtp {
class TdtpDocument;
class TdtpPage;
} // namespace dtp

namespace kartolino {

class PageListModel : public QAbstractListModel {
  Q_OBJECT
public:
  explicit PageListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
  void SetDocument(dtp::TdtpDocument* doc);

  // The document reported a change of `page` (or of the page list when null).
  void PageChanged(dtp::TdtpPage* page);
  // Back to no items and no pictures (a card is replaced).
  void Reset();

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  QSize ImageSize() const { return m_ImageSize; }
  void SetImageSize(QSize size) { m_ImageSize = size; }
  int ImageCount() const { return static_cast<int>(m_Images.size()); }
  const QPixmap& Image(int i) const { return m_Images[static_cast<size_t>(i)]; }
  // The placeholder a page shows until its thumbnail is there: a black "?" on white.
  QPixmap Placeholder() const;

private:
  dtp::TdtpDocument* m_Doc = nullptr;
  std::vector<QPixmap> m_Images;
  QSize m_ImageSize{100, 100};
  int m_Count = 0;
};

} // namespace kartolino
