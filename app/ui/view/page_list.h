#pragma once
// The page list on the right of the window: the card's pages (PageListModel) as thumbnails;
// selecting an item makes its page the current one.

#include <QListView>
#include <functional>

#include "app/ui/view/page_list_model.h"

namespace dtp {
class TdtpDocument;
} // namespace dtp

namespace kartolino {

class PageList : public QListView {
  Q_OBJECT
public:
  explicit PageList(QWidget* parent = nullptr);
  PageListModel& Model() { return m_Model; }
  void SetDocument(dtp::TdtpDocument* doc);
  // Runs after the current page was changed from the list (the window's UpdateControls).
  std::function<void()> OnPageSelected;

  static constexpr int kWidth = 156;

protected:
  void focusInEvent(QFocusEvent* event) override;

private:
  void ItemChosen(const QModelIndex& index);

  PageListModel m_Model;
  dtp::TdtpDocument* m_Doc = nullptr;
  bool m_Syncing = false;
};

} // namespace kartolino
