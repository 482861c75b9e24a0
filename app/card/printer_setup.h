#pragma once
// Teaching the program a home printer: how it feeds a sheet for its second side, and how far
// its second side lands from its first. Both are learned once per printer with a printed
// page and two answers; printing then sends the inside sheet so that it lands behind the
// outside sheet. The pages are card documents, printed like any sheet.

#include <string>

namespace dtp {
class TdtpDocument;
} // namespace dtp

namespace dtp::card {

// The feed test: the user marks the top sheet in the paper tray with a cross on its upper
// face, at the edge that goes into the printer first, and prints the test page (a large
// arrow pointing at the page's top, "OBEN"). Then: is the arrow on the face with the cross,
// and does it point at the cross?
struct TFeedAnswers {
  bool ArrowOnMarkedFace; // the printer prints the face that lies up in the tray
  bool ArrowTowardsMark;  // the printer puts a page's top at the edge that goes in first
};

// How the outside-printed sheet goes back into the tray, the edge with the outside's top
// ("OBEN") always first, and whether the inside sheet must be sent turned by 180° for its
// top to land behind the outside's top (the paper turns over its long edge).
struct TFeedPlan {
  bool PrintedFaceUp; // the printed outside lies up in the tray (the blank face down)
  bool TurnInside;
};

TFeedPlan PlanSecondSide(const TFeedAnswers& answers);

// The word under the feed test page's arrow (translated where the page is built).
extern const char* const kFeedTestWord;

// The feed test page: an arrow across most of the page pointing at its top and `word`
// (kFeedTestWord in the user's language). `doc` gets one page of `widthMm` × `heightMm`.
void BuildFeedTestPage(TdtpDocument& doc, float widthMm, float heightMm, const std::string& word);

// Calibration: the outside sheet has crosses at kCalibrationCrosses; the inside sheet has,
// behind each cross (the paper turned over its long edge), a scale across and a scale down
// in 0.5 mm steps, numbered from -5 to 5 mm. Held against the light, the cross's arms show
// through at the two numbers to type in: moving the inside sheet's content by them (x to
// the right, y down, in mm) puts it behind the outside's.
struct TCalibrationPoint {
  float X, Y; // mm on the outside sheet
};
inline constexpr TCalibrationPoint kCalibrationCrosses[] = {
    {30, 30}, {180, 30}, {105, 148.5f}, {30, 267}, {180, 267}};
inline constexpr float kCalibrationReach = 5;   // mm each way on the scales
inline constexpr float kCalibrationStep = 0.5f; // mm between ticks
inline constexpr float kScaleOffset = 7;        // mm from the cross's centre to a scale

// Both calibration sheets on an A4 sheet (210 × 297 mm), each `doc` one page.
void BuildCalibrationOutside(TdtpDocument& doc);
void BuildCalibrationInside(TdtpDocument& doc);

// Moves everything on the first page of `sheet` by (dx, dy) mm: the stored offsets applied
// to the inside sheet before it is printed.
void ShiftSheet(TdtpDocument& sheet, float dxMm, float dyMm);

} // namespace dtp::card
