/*
 * Makes a font combo box whose popup rows show each family's name, in the row's own font, at the
 * left and a sample "Abc" at 16 points in that family at the right. The delegate's sizeHint makes
 * rows tall and wide enough for the sample. SetFamily matches a name without regard to case
 * against the installed families. focusInEvent turns the user entering the box into the entered
 * signal.
 */
#include "app/ui/widgets/font_box.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "app/ui/widgets/dialog_helpers.h"

namespace kartolino {

namespace {

constexpr int kExamplePoints = 16;

// Each family: its name in the dialog's font, then "Abc" in the family itself.
class FontFamilyDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString family = opt.text;
    // The text is cleared before the standard item is drawn, so the style paints only the
    // background, selection and focus, and the name is drawn by hand below.
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Both texts share the row with 4 pixels kept free on each side: the name aligned left, the
    // sample right.
    QRect r = option.rect.adjusted(4, 0, -4, 0);
    painter->setFont(option.font);
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, family);
    QFont example(family);
    example.setPointSize(kExamplePoints);
    painter->setFont(example);
    painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter, "Abc");
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QFont example(index.data(Qt::DisplayRole).toString());
    example.setPointSize(kExamplePoints);
    const QFontMetrics metrics(example);
    size.setHeight(std::max(size.height(), metrics.height() + 2));
    // Width grows by the sample's advance plus 16 pixels so the name and the sample fit side by
    // side; height is at least the sample's line height plus 2.
    size.setWidth(size.width() + metrics.horizontalAdvance("Abc") + 16);
    return size;
  }
};

} // namespace

FontBox::FontBox(QWidget* parent) : QFontComboBox(parent) {
  view()->setItemDelegate(new FontFamilyDelegate(this));
}

bool FontBox::SetFamily(const QString& family) {
  for (const QString& f : QFontDatabase::families()) {
    if (f.compare(family, Qt::CaseInsensitive) == 0) {
      // QFont(f) takes the installed spelling, so "arial" selects "Arial"; the first match in the
      // database's order wins.
      setCurrentFont(QFont(f));
      return true;
    }
  }
  return false;
}

void FontBox::focusInEvent(QFocusEvent* event) {
  QFontComboBox::focusInEvent(event);
  if (IsEntering(event)) emit entered();
}

} // namespace kartolino
