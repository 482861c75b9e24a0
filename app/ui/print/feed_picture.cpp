/*
 * Paints the fixed-size feed picture from a plan. It draws the tray and printer, then the sheet
 * with its printed or blank face up, the leading edge with its word, and an arrow into the
 * printer. When the plan turns the inside, it adds a turn mark. Every position is an absolute
 * coordinate in the 440 by 320 widget, and SheetRect, TurnMarkRect and the colour getters hand out
 * the same values for finding them in a grab.
 */
#include "app/ui/print/feed_picture.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

#include "app/ui/print/feed_drawing.h"

namespace kartolino {

namespace {

// Changing this size means moving every hard-coded coordinate below with it.
constexpr QSize kFeedSize(440, 320);

const QColor kPrinterColor(0x55, 0x5b, 0x63);
const QColor kTrayColor(0xd6, 0xda, 0xe0);
const QColor kPrintedColor(0xbf, 0xdb, 0xff);
const QColor kArrowColor(0x1f, 0x9a, 0x45);
const QColor kTurnColor(0xe8, 0x8a, 0x00);

// A little of a card on the printed face: a heart and lines of writing.
void DrawPrint(QPainter& p, const QRectF& r) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xe0, 0x50, 0x70));
  const QPointF c(r.left() + r.width() * 0.3, r.top() + r.height() * 0.55);
  // For the 220-wide sheet s is 17.6; the heart's point sits s below c, and its two lobes meet at
  // c.
  const double s = r.width() * 0.08;
  QPainterPath heart;
  heart.moveTo(c + QPointF(0, s));
  heart.cubicTo(c + QPointF(-2 * s, -0.2 * s), c + QPointF(-0.8 * s, -1.6 * s), c);
  heart.cubicTo(c + QPointF(0.8 * s, -1.6 * s), c + QPointF(2 * s, -0.2 * s), c + QPointF(0, s));
  p.drawPath(heart);
  p.setPen(QPen(QColor(0x50, 0x60, 0x80), 2));
  for (int i = 0; i < 3; ++i) {
    const double y = r.top() + r.height() * (0.45 + 0.1 * i);
    p.drawLine(QPointF(r.left() + r.width() * 0.55, y), QPointF(r.right() - r.width() * 0.1, y));
  }
  p.restore();
}

} // namespace

FeedPicture::FeedPicture(const dtp::card::TFeedPlan& plan, QWidget* parent)
    : QWidget(parent), m_Plan(plan) {
  setObjectName(QStringLiteral("feedPicture"));
  setFixedSize(kFeedSize);
}

// Spans x 110 to 330 and y 128 to 300, inside the tray paintEvent draws.
QRectF FeedPicture::SheetRect() {
  return {110, 128, 220, 172};
}

// Spans x 346 to 390 and y 26 to 70, on the printer body, which reaches from 40 to 400 and from 12
// to 112.
QRectF FeedPicture::TurnMarkRect() {
  return {346, 26, 44, 44};
}

QColor FeedPicture::PrintedFaceColor() {
  return kPrintedColor;
}

QColor FeedPicture::TurnMarkColor() {
  return kTurnColor;
}

void FeedPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), palette().window());

  // The tray, widening towards the user, and the printer behind it.
  p.setPen(QPen(QColor(0x90, 0x96, 0xa0), 1.5));
  p.setBrush(kTrayColor);
  // Drawn before the printer, so the printer body, ending at y 112, covers the tray's top edge at
  // 110.
  p.drawPolygon(QPolygonF({{90, 110}, {350, 110}, {392, 312}, {48, 312}}));
  p.setPen(Qt::NoPen);
  p.setBrush(kPrinterColor);
  p.drawRoundedRect(QRectF(40, 12, 360, 100), 14, 14);
  p.setBrush(QColor(0x22, 0x25, 0x2a));
  p.drawRoundedRect(QRectF(100, 96, 240, 10), 4, 4);
  p.setPen(Qt::white);
  QFont font = p.font();
  font.setPointSizeF(11);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(40, 20, 360, 30), Qt::AlignCenter,
             QCoreApplication::translate("FeedPicture", "Drucker"));

  // The sheet: its printed face up (shaded, with a little of the card), or its blank face
  // up with the corner nearest the user lifted to show the print underneath.
  const QRectF sheet = SheetRect();
  p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
  p.setBrush(m_Plan.PrintedFaceUp ? kPrintedColor : feed::kPaperColor);
  const double fold = 46;
  if (m_Plan.PrintedFaceUp) {
    p.drawRect(sheet);
    DrawPrint(p, sheet);
  } else {
    // The bottom-right corner is cut off 46 along each edge. With right 330 and bottom 300, the
    // triangle drawn next has corners (330,254), (284,300) and (284,254): the flap folded inward,
    // showing the printed face.
    p.drawPolygon(QPolygonF({sheet.topLeft(),
                             sheet.topRight(),
                             {sheet.right(), sheet.bottom() - fold},
                             {sheet.right() - fold, sheet.bottom()},
                             sheet.bottomLeft()}));
    p.setBrush(kPrintedColor);
    p.drawPolygon(QPolygonF({{sheet.right(), sheet.bottom() - fold},
                             {sheet.right() - fold, sheet.bottom()},
                             {sheet.right() - fold, sheet.bottom() - fold}}));
  }
  // The edge "OBEN" goes in first.
  p.setPen(QPen(feed::kEdgeColor, 5, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(sheet.topLeft() + QPointF(0, 2), sheet.topRight() + QPointF(0, 2));
  // The edge's word on either side of the arrow.
  p.setPen(feed::kEdgeColor);
  const QString word = QCoreApplication::translate("PrinterSetup", dtp::card::kFeedTestWord);
  // With the 220-wide sheet half is 80, leaving 60 in the middle for the arrow, whose head is 48
  // wide.
  const double half = sheet.width() / 2 - 30;
  p.drawText(QRectF(sheet.left(), sheet.top() + 6, half, 22), Qt::AlignCenter, word);
  p.drawText(QRectF(sheet.right() - half, sheet.top() + 6, half, 22), Qt::AlignCenter, word);

  // Into the printer.
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(kArrowColor);
  p.drawPath(
      feed::Arrow({sheet.center().x(), sheet.bottom() - 18}, {sheet.center().x(), 72}, 22, 30));

  // The program turns the inside sheet: a round arrow with "180°" on the printer.
  if (m_Plan.TurnInside) {
    const QRectF mark = TurnMarkRect();
    p.setPen(QPen(kTurnColor, 6, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring = mark.adjusted(6, 6, -6, -6);
    // Angles are in sixteenths of a degree. The arc starts at 100 and sweeps 290 counter-clockwise
    // to 30, where end lies; the sine is subtracted there because y grows downward.
    p.drawArc(ring, 100 * 16, 290 * 16);
    const QPointF end(ring.center().x() + ring.width() / 2 * std::cos(qDegreesToRadians(30.0)),
                      ring.center().y() - ring.height() / 2 * std::sin(qDegreesToRadians(30.0)));
    p.setPen(Qt::NoPen);
    p.setBrush(kTurnColor);
    p.drawPolygon(QPolygonF({end + QPointF(-8, -4), end + QPointF(8, -4), end + QPointF(2, 8)}));
    p.setPen(Qt::white);
    font.setPointSizeF(8);
    p.setFont(font);
    // A 44-wide box ending 4 left of the mark, right-aligned, so the label sits beside the ring;
    // the font is still bold.
    p.drawText(QRectF(mark.left() - 48, mark.top(), 44, mark.height()),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("180°"));
  }
}

} // namespace kartolino
