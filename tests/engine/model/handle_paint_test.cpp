/*
 * Checks the document's handle painting pixel by pixel on a 400 × 300 grey bitmap, where the
 * fixture puts one selected 20 × 10 mm shape at known pixel corners. Each test paints through a
 * TCanvas and reads the RGB of chosen points: the default round handles and the turning handle on
 * its stick, the stipple painter's squares over a dotted frame, and the XOR drag outline, which a
 * second paint removes. The last test checks that both painter classes raise an error when no
 * shape is assigned.
 */
#include <gtest/gtest.h>

#include "engine/model/document.h"
#include "engine/model/handles.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "platform/canvas/canvas.h"
#include "platform/core/errors.h"
#include "platform/host/fake_host.h"
#include "tests/support/scripted_user.h"

namespace dtp {
namespace {

constexpr TColor32 kGrey = 0xFF808080u;

// The canvas paints colours as the window system does, without alpha; compare RGB.
uint32_t Rgb(const TBitmap32& b, int x, int y) {
  // Masking off the top byte leaves 0xRRGGBB, e.g. opaque grey 0xFF808080 reads as 0x808080.
  return b.Pixel(x, y) & 0xFFFFFFu;
}

// A 20 × 10 mm shape at (10, 10) mm of the page, at 10 pixels per millimetre with the page
// corner at the client's origin: its corners are the pixels (100, 100) and (300, 200).
class HandlePaint : public ::testing::Test {
protected:
  void SetUp() override {
    // Placing the page's corner at the window's origin makes page (x, y) mm the client pixel (10x,
    // 10y) at 10 dpm.
    doc.SetHost(&host);
    doc.SetScreenDpm(10);
    doc.SetWindowLeft(doc.CurrentPage()->DocLeft());
    doc.SetWindowTop(doc.CurrentPage()->DocTop());
    auto s = std::make_unique<TdtpShape>();
    s->SetBounds(10, 10, 20, 10);
    // AddShape returns the new shape's index and Shapes gives back the document's pointer after
    // ownership has passed.
    shape = doc.Shapes(doc.AddShape(std::move(s)));
    shape->SetSelected(true);
    view.SetSize(400, 300);
    view.Clear(kGrey);
  }
  TFakeHost host;
  TdtpDocument doc;
  TdtpShape* shape = nullptr;
  TBitmap32 view;
};

TEST_F(HandlePaint, RoundHandlesAndTheTurningStick) {
  TCanvas canvas(view);
  doc.PaintHandles(canvas);
  struct Case {
    const char* name;
    TPoint at;
    TColor32 expected;
  };
  // The turning handle lies 5 mm, i.e. 50 px, above the top middle (200, 100), so at (200, 50);
  // the stick joins the two, and (200, 75) is halfway along it.
  for (const Case c : {Case{"top-left handle", {100, 100}, 0xFFFFFFu},
                       {"its edge", {100, 97}, 0x000000u},
                       {"right middle handle", {300, 150}, 0xFFFFFFu},
                       {"turning handle 5 mm up", {200, 50}, 0x00FF00u},
                       {"the stick", {200, 75}, 0x000000u},
                       {"no outline between corners", {150, 100}, 0x808080u},
                       {"inside the shape", {150, 150}, 0x808080u}})
    EXPECT_EQ(Rgb(view, c.at.X, c.at.Y), c.expected) << c.name;

  // Cleared so that only the second paint's pixels are checked.
  view.Clear(kGrey);
  shape->SetAllowRotate(false);
  doc.PaintHandles(canvas);
  EXPECT_EQ(Rgb(view, 200, 50), 0x808080u) << "no turning handle";
  EXPECT_EQ(Rgb(view, 200, 75), 0x808080u) << "no stick";
}

TEST_F(HandlePaint, StippleHandlesAreSquaresOverADottedFrame) {
  doc.SetHandlePainter(hpStippleHandle);
  // The colour is given as 0x00BBGGRR while Rgb reads 0xRRGGBB, hence the 0xFF0000 checks below.
  doc.SetHandleColor(0x0000FF); // red
  // The fixture's shape is deselected so that only the new shape's handles are painted, at the
  // same bounds.
  shape->SetSelected(false);
  auto s = std::make_unique<TdtpShape>();
  s->SetBounds(10, 10, 20, 10);
  TdtpShape* plain = doc.Shapes(doc.AddShape(std::move(s)));
  plain->SetSelected(true);
  TCanvas canvas(view);
  doc.PaintHandles(canvas);
  EXPECT_EQ(Rgb(view, 100, 100), 0xFF0000u) << "corner fill";
  EXPECT_EQ(Rgb(view, 103, 103), 0x000000u) << "corner of the square edge";
  EXPECT_EQ(Rgb(view, 306, 150), 0xFF0000u) << "turning handle right of the right edge";
  // The frame: a white underlay with dots over it.
  bool white = false, black = false;
  // A dotted frame inks only some pixels, so a 60-pixel stretch of the top edge between the
  // corners needs just one white pixel on row 101 and one black one on row 100.
  for (int x = 120; x < 180; ++x) {
    white |= Rgb(view, x, 101) == 0xFFFFFFu;
    black |= Rgb(view, x, 100) == 0x000000u;
  }
  EXPECT_TRUE(white);
  EXPECT_TRUE(black);
}

TEST_F(HandlePaint, DragOutlineFollowsTheDragAndErasesItself) {
  test::TScriptedUser user(doc, host);
  user.Press({200, 150});
  // 50 px is 5 mm to the right, far enough to start a move, so the state is dsMoving.
  user.Move({250, 150});
  ASSERT_EQ(doc.DragState(), dsMoving);
  TCanvas canvas(view);
  doc.PaintDragOutlines(canvas);
  bool moved = false;
  for (int y = 100; y <= 200; ++y) moved |= Rgb(view, 350, y) != 0x808080u;
  EXPECT_TRUE(moved) << "the right edge 5 mm further right";
  EXPECT_EQ(Rgb(view, 300, 120), 0x808080u) << "nothing at the old right edge";
  // The outline is drawn with XOR, so painting it again restores every pixel to the grey the view
  // had.
  doc.PaintDragOutlines(canvas);
  for (int y = 0; y < view.Height(); ++y)
    for (int x = 0; x < view.Width(); ++x) ASSERT_EQ(view.Pixel(x, y), kGrey) << x << "," << y;
}

TEST(HandlePainter, NeedsAShape) {
  TBitmap32 b;
  b.SetSize(4, 4);
  TCanvas canvas(b);
  // Both painter classes are created with no shape assigned; owned frees each one even when a
  // check fails.
  for (TdtpHandlePainter* p : {static_cast<TdtpHandlePainter*>(new TdtpHandlePainter),
                               static_cast<TdtpHandlePainter*>(new TdtpW2K3HandlePainter)}) {
    std::unique_ptr<TdtpHandlePainter> owned(p);
    try {
      p->Paint(canvas);
      ADD_FAILURE() << "no error";
    } catch (const EDtpError& e) {
      EXPECT_STREQ(e.what(), "Shape object must be assigned");
    }
    // The drag outline needs the shape just as Paint does.
    EXPECT_THROW(p->DrawDragOutline(canvas), EDtpError);
  }
}

} // namespace
} // namespace dtp
