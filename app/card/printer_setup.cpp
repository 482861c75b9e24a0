#include "app/card/printer_setup.h"

#include <memory>
#include <string>

#include "app/card/translatable.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/kinds/vector/polygon_shape.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "platform/core/text.h"

namespace dtp::card {

namespace {

constexpr TColor kInk = 0x000000;
constexpr float kSheetWidth = 210, kSheetHeight = 297;
constexpr float kHairline = 0.2f; // mm, the width of the crosses' arms and the ticks
constexpr float kCrossArm = 10;   // mm from a cross's centre to the end of an arm

TdtpPage& EmptyPage(TdtpDocument& doc, float w, float h) {
  doc.SetPageCount(1);
  doc.SetCurrentPageIndex(0);
  TdtpPage& page = *doc.Pages(0);
  page.ClearShapes();
  page.SetDocWidth(w);
  page.SetDocHeight(h);
  page.SetMarginLeft(0);
  page.SetMarginTop(0);
  page.SetMarginRight(0);
  page.SetMarginBottom(0);
  return page;
}

void AddBar(TdtpPage& page, float left, float top, float w, float h) {
  auto bar = std::make_unique<TdtpRectangleShape>();
  bar->SetBounds(left, top, w, h);
  bar->SetFillColor(kInk);
  bar->SetUseOutline(false);
  page.AddShape(std::move(bar));
}

void AddText(TdtpPage& page, const std::string& text, float left, float top, float w, float h) {
  auto shape = std::make_unique<TdtpTextShape>();
  shape->SetText(Utf8ToUtf16(text));
  shape->SetFontColor(kInk);
  shape->SetBounds(left, top, w, h);
  page.AddShape(std::move(shape));
}

} // namespace

const char* const kFeedTestWord = QT_TRANSLATE_NOOP("PrinterSetup", "OBEN");

TFeedPlan PlanSecondSide(const TFeedAnswers& answers) {
  // The blank face must lie where the printer prints; the outside's top goes in first, so
  // a printer that puts a page's top at the edge going in last needs the inside turned.
  return {!answers.ArrowOnMarkedFace, !answers.ArrowTowardsMark};
}

void BuildFeedTestPage(TdtpDocument& doc, float widthMm, float heightMm, const std::string& word) {
  TdtpPage& page = EmptyPage(doc, widthMm, heightMm);
  // The arrow: a head over the top half and a shaft down to the lower third.
  const float w = widthMm * 0.6f, h = heightMm * 0.6f;
  auto arrow = std::make_unique<TdtpPolygonShape>();
  const float shaft = w / 3;
  for (const TFloatPoint p : {TFloatPoint{w / 2, 0},
                              {w, h * 0.4f},
                              {w / 2 + shaft / 2, h * 0.4f},
                              {w / 2 + shaft / 2, h},
                              {w / 2 - shaft / 2, h},
                              {w / 2 - shaft / 2, h * 0.4f},
                              {0, h * 0.4f}})
    arrow->AddPoint(p);
  arrow->SetBounds((widthMm - w) / 2, heightMm * 0.08f, w, h);
  arrow->SetFillColor(kInk);
  arrow->SetUseOutline(false);
  page.AddShape(std::move(arrow));
  AddText(page, word, widthMm * 0.2f, heightMm * 0.74f, widthMm * 0.6f, heightMm * 0.14f);
}

void BuildCalibrationOutside(TdtpDocument& doc) {
  TdtpPage& page = EmptyPage(doc, kSheetWidth, kSheetHeight);
  for (const TCalibrationPoint& c : kCalibrationCrosses) {
    AddBar(page, c.X - kCrossArm, c.Y - kHairline / 2, 2 * kCrossArm, kHairline);
    AddBar(page, c.X - kHairline / 2, c.Y - kCrossArm, kHairline, 2 * kCrossArm);
  }
}

void BuildCalibrationInside(TdtpDocument& doc) {
  TdtpPage& page = EmptyPage(doc, kSheetWidth, kSheetHeight);
  const int ticks = static_cast<int>(kCalibrationReach / kCalibrationStep);
  for (const TCalibrationPoint& c : kCalibrationCrosses) {
    // Behind the cross once the paper is turned over its long edge. A scale's number n
    // stands where the arm shows through when this sheet prints n mm short of it, so
    // moving the content by n puts the scale's zero behind the arm.
    const float x = kSheetWidth - c.X, y = c.Y;
    for (int i = -ticks; i <= ticks; ++i) {
      const float at = static_cast<float>(i) * kCalibrationStep;
      const bool whole = i % 2 == 0;
      const float len = whole ? 3.0f : 1.5f;
      // Across (x readings) below the centre, down (y readings) right of it; the ticks
      // point away from the cross.
      AddBar(page, x + at - kHairline / 2, y + kScaleOffset, kHairline, len);
      AddBar(page, x + kScaleOffset, y + at - kHairline / 2, len, kHairline);
      if (whole && i % 4 == 0) {
        const std::string n = std::to_string(i / 2);
        const float w = n.size() > 1 ? 1.9f : 1.0f;
        AddText(page, n, x + at - w / 2, y + kScaleOffset + 3.5f, w, 1.8f);
        AddText(page, n, x + kScaleOffset + 3.5f, y + at - 0.9f, w, 1.8f);
      }
    }
  }
}

void ShiftSheet(TdtpDocument& sheet, float dxMm, float dyMm) {
  if (sheet.PageCount() == 0) return;
  TdtpPage& page = *sheet.Pages(0);
  for (int i = 0; i < page.ShapeCount(); ++i) {
    TdtpShape& s = *page.Shapes(i);
    s.SetDocLeft(s.DocLeft() + dxMm);
    s.SetDocTop(s.DocTop() + dyMm);
  }
}

} // namespace dtp::card
