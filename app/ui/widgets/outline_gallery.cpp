/*
 * Draws each photo outline as a small icon and builds the "Form" row of checkable buttons from the
 * outline commands. A button's id in the QButtonGroup is the outline's numeric value, which gives
 * the click handler and Load the same numbering. A click applies the outline to the selection
 * inside RunGuarded. Load reads the selection's outline back and checks its button, or hides the
 * whole row when there is none.
 */
#include "app/ui/widgets/outline_gallery.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>

#include "app/card/card_objects.h"
#include "app/ui/commands.h"
#include "app/ui/dialog_host.h"

namespace kartolino {

QIcon OutlineIcon(dtp::TPictureOutline kind, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  // Example: size 32 gives a margin of 4 and a side of 24, so the shape fills the middle 24 × 24
  // pixels.
  const float margin = size / 8.0f, side = size - 2 * margin;
  QPainterPath path;
  dtp::TFloatPath outline;
  // When the engine adds no path for this kind, the icon shows the plain square inside the margins
  // instead.
  if (dtp::AddPictureOutlinePath(outline, kind, margin, margin, side, side, 0, 1)) {
    for (const dtp::TFloatContour& contour : outline) {
      QPolygonF polygon;
      for (const dtp::TFloatPoint& p : contour) polygon << QPointF(p.X, p.Y);
      path.addPolygon(polygon);
      // Each contour is its own closed subpath; with the path's default odd-even fill an inner
      // contour shows as a hole.
      path.closeSubpath();
    }
  } else {
    path.addRect(QRectF(margin, margin, side, side));
  }
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The edge is at least 1 pixel wide; a 48-pixel icon gets a 2-pixel edge.
  painter.setPen(QPen(QColor(60, 60, 90), std::max(1.0, size / 24.0)));
  painter.setBrush(QColor(250, 200, 120));
  painter.drawPath(path);
  return QIcon(pixmap);
}

OutlineGallery::OutlineGallery(DialogHost& host, QWidget* parent)
    : QGroupBox(tr("Form"), parent), m_Host(host), m_Buttons(new QButtonGroup(this)) {
  setObjectName("outlineGallery");
  auto* row = new QHBoxLayout(this);
  for (const Command id : OutlineEntries()) {
    const dtp::TPictureOutline kind = dtp::card::OutlineOf(id);
    auto* button = new QToolButton(this);
    button->setObjectName(QString("outline%1").arg(static_cast<int>(kind)));
    button->setIcon(OutlineIcon(kind));
    button->setIconSize(QSize(32, 32));
    // The menu text without its Alt letter.
    const QString name = QCoreApplication::translate("Command", Info(id).MenuText).remove('&');
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setCheckable(true);
    button->setAutoRaise(true);
    // The id is the outline's value, so idClicked hands the handler the value to convert back.
    m_Buttons->addButton(button, static_cast<int>(kind));
    row->addWidget(button);
  }
  row->addStretch(1);
  connect(m_Buttons, &QButtonGroup::idClicked, this, [this](int id) {
    RunGuarded(m_Host, [&] {
      dtp::card::SetSelectionOutline(m_Host.Card(), dtp::PictureOutlineFromInt(id));
    });
  });
}

void OutlineGallery::Load() {
  const std::optional<dtp::TPictureOutline> current = dtp::card::SelectionOutline(m_Host.Card());
  setVisible(current.has_value());
  // Checking one button of the exclusive group unchecks the one checked before.
  if (current) m_Buttons->button(static_cast<int>(*current))->setChecked(true);
}

} // namespace kartolino
