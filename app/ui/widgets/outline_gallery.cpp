#include "app/ui/widgets/outline_gallery.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

#include "app/card/card_objects.h"
#include "app/ui/dialog_host.h"

namespace kartolino {

namespace {

constexpr OutlineChoice kChoices[] = {
    {dtp::poRectangle, QT_TRANSLATE_NOOP("Outline", "Rechteck")},
    {dtp::poOval, QT_TRANSLATE_NOOP("Outline", "Oval")},
    {dtp::poHeart, QT_TRANSLATE_NOOP("Outline", "Herz")},
    {dtp::poStar, QT_TRANSLATE_NOOP("Outline", "Stern")},
    {dtp::poRoundRect, QT_TRANSLATE_NOOP("Outline", "Runde Ecken")},
    {dtp::poScallop, QT_TRANSLATE_NOOP("Outline", "Wellenrand")},
};

void ApplyOutline(DialogHost& host, dtp::TPictureOutline kind) {
  RunGuarded(host, [&] { dtp::card::SetSelectionOutline(host.Card(), kind); });
}

} // namespace

std::span<const OutlineChoice> OutlineChoices() {
  return kChoices;
}

QIcon OutlineIcon(dtp::TPictureOutline kind, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  const float margin = size / 8.0f, side = size - 2 * margin;
  QPainterPath path;
  dtp::TFloatPath outline;
  if (dtp::AddPictureOutlinePath(outline, kind, margin, margin, side, side, 0, 1)) {
    for (const dtp::TFloatContour& contour : outline) {
      QPolygonF polygon;
      for (const dtp::TFloatPoint& p : contour) polygon << QPointF(p.X, p.Y);
      path.addPolygon(polygon);
      path.closeSubpath();
    }
  } else {
    path.addRect(QRectF(margin, margin, side, side));
  }
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(60, 60, 90), std::max(1.0, size / 24.0)));
  painter.setBrush(QColor(250, 200, 120));
  painter.drawPath(path);
  return QIcon(pixmap);
}

QMenu* AddOutlineMenu(QMenu* menu, DialogHost& host) {
  QMenu* outlines = menu->addMenu(QCoreApplication::translate("Outline", "Form"));
  outlines->setObjectName("outlineMenu");
  auto* group = new QActionGroup(outlines);
  for (const OutlineChoice& choice : kChoices) {
    QAction* action = outlines->addAction(OutlineIcon(choice.Kind),
                                          QCoreApplication::translate("Outline", choice.Name));
    action->setCheckable(true);
    action->setData(static_cast<int>(choice.Kind));
    group->addAction(action);
    QObject::connect(action, &QAction::triggered, outlines,
                     [&host, kind = choice.Kind] { ApplyOutline(host, kind); });
  }
  QObject::connect(menu, &QMenu::aboutToShow, outlines, [&host, outlines, group] {
    const std::optional<dtp::TPictureOutline> current = dtp::card::SelectionOutline(host.Card());
    outlines->setEnabled(current.has_value());
    for (QAction* action : group->actions())
      action->setChecked(current && action->data().toInt() == static_cast<int>(*current));
  });
  return outlines;
}

OutlineGallery::OutlineGallery(DialogHost& host, QWidget* parent)
    : QGroupBox(QCoreApplication::translate("Outline", "Form"), parent), m_Host(host),
      m_Buttons(new QButtonGroup(this)) {
  setObjectName("outlineGallery");
  auto* row = new QHBoxLayout(this);
  for (const OutlineChoice& choice : kChoices) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString("outline%1").arg(static_cast<int>(choice.Kind)));
    button->setIcon(OutlineIcon(choice.Kind));
    button->setIconSize(QSize(32, 32));
    button->setToolTip(QCoreApplication::translate("Outline", choice.Name));
    button->setCheckable(true);
    button->setAutoRaise(true);
    m_Buttons->addButton(button, static_cast<int>(choice.Kind));
    row->addWidget(button);
  }
  row->addStretch(1);
  connect(m_Buttons, &QButtonGroup::idClicked, this,
          [this](int id) { ApplyOutline(m_Host, dtp::PictureOutlineFromInt(id)); });
}

void OutlineGallery::Load() {
  const std::optional<dtp::TPictureOutline> current = dtp::card::SelectionOutline(m_Host.Card());
  setVisible(current.has_value());
  if (current) m_Buttons->button(static_cast<int>(*current))->setChecked(true);
}

} // namespace kartolino
