/*
 * Draws the feed test page in a widget of fixed size: the sheet with the user's cross near its top
 * edge, then a grey question mark while either answer is unset, or an arrow down the sheet's
 * middle. SetAnswers stores both answers and asks for a repaint, and paintEvent reads them afresh
 * each time.
 */
#include "app/ui/print/feed_test_picture.h"

#include <QPainter>
#include <QPainterPath>

#include "app/ui/print/feed_drawing.h"

namespace kartolino {

namespace {

constexpr QSize kTestSize(200, 170);

} // namespace

FeedTestPicture::FeedTestPicture(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("feedTestPicture"));
  setFixedSize(kTestSize);
}

void FeedTestPicture::SetAnswers(std::optional<bool> arrowOnMarkedFace,
                                 std::optional<bool> arrowTowardsMark) {
  m_OnMarkedFace = arrowOnMarkedFace;
  m_TowardsMark = arrowTowardsMark;
  update();
}

void FeedTestPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), palette().window());
  const QRectF sheet(50, 18, 100, 140);
  p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
  p.setBrush(feed::kPaperColor);
  p.drawRect(sheet);
  // The cross the user drew at the edge that went in first.
  p.setPen(QPen(feed::kEdgeColor, 3));
  const QPointF c(sheet.center().x(), sheet.top() + 12);
  p.drawLine(c + QPointF(-7, -7), c + QPointF(7, 7));
  p.drawLine(c + QPointF(-7, 7), c + QPointF(7, -7));
  // An arrow needs both answers, so one missing answer is enough for the question mark.
  if (!m_OnMarkedFace || !m_TowardsMark) {
    QFont font = p.font();
    font.setPointSizeF(28);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0xa0, 0xa0, 0xa0));
    p.drawText(sheet.adjusted(0, 24, 0, 0), Qt::AlignCenter, QStringLiteral("?"));
    return;
  }
  // The arrow starts 34 below the top edge, clear of the cross (12 down, arms of 7), and ends 12
  // above the bottom: from y 52 to y 146.
  const QPointF top(sheet.center().x(), sheet.top() + 34), bottom(top.x(), sheet.bottom() - 12);
  const QPainterPath arrow =
      *m_TowardsMark ? feed::Arrow(bottom, top, 18, 30) : feed::Arrow(top, bottom, 18, 30);
  // The solid black fill stands for the face with the cross; the dashed grey outline stands for
  // the other face.
  if (*m_OnMarkedFace) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
  } else {
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 2, Qt::DashLine));
    p.setBrush(QColor(0xe8, 0xe8, 0xe8));
  }
  p.drawPath(arrow);
}

} // namespace kartolino
