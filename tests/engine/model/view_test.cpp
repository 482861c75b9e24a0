/*
 * Tests the document's view against a fake host that records scroll bars, scroll requests,
 * repaints, timers and the hint window. TView attaches a document with a 105 × 148 mm page to a
 * host whose client is 800 × 600, and TBox drives the scroll box alone with its virtual area set
 * by hand. The tests move time by setting the host's Now and firing its timers, and they check
 * that repaint requests stay inside the client. The rulers, the edge-scrolling timer and the hint
 * timer all work through the document.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "platform/host/fake_host.h"

namespace dtp {
namespace {

// A 105 × 148 mm card page in a 800 × 600 client.
struct TView {
  TFakeHost host; // outlives the document, which detaches from it when destroyed
  TdtpDocument doc;
  TView() {
    doc.SetHost(&host);
    doc.SetPageWidth(105);
    doc.SetPageHeight(148);
  }
  ~TView() { doc.SetHost(nullptr); }
  // UpdateScrollRange comes after the style and the scale are set, so the virtual area is worked
  // out from both new values.
  void At(float dpm, TdtpViewStyleType style = vsPrintLayout) {
    doc.SetViewStyle(style);
    doc.SetScreenDpm(dpm);
    doc.UpdateScrollRange();
  }
  // The returned pointer is owned by the document and stays valid only while the shape is on the
  // page.
  TdtpShape* AddBox(float x, float y, float w, float h) {
    auto s = std::make_unique<TdtpShape>();
    TdtpShape* raw = s.get();
    s->SetBounds(x, y, w, h);
    doc.AddShape(std::move(s));
    return raw;
  }
};

// The bare scroll box, its area set directly.
struct TBox : TVirtScrollBox {
  // Sets the host directly, so the scroll box reports bars and scrolls to the fake host without a
  // document.
  explicit TBox(IDocumentHost* host) { m_Host = host; }
  using TVirtScrollBox::SetVirtualArea;
  int PositionReports = 0;
  void ScrollPositionChanged() override { ++PositionReports; }
};

// ---------------------------------------------------------------------------------------
// scroll area of the page

TEST(View, VirtualAreaOfThePage) {
  struct Row {
    const char* name;
    TdtpViewStyleType style;
    float dpm;
    float width, height; // virtual area
    float pageX, pageY;  // where the page's top-left is drawn (pixels)
  };
  // Layout at 4 px/mm: the page is 105 × 4 = 420 by 148 × 4 = 592 pixels, plus 10 px on each side,
  // which gives 440 × 612. At 8 px/mm it is 840 + 20 by 1184 + 20. Normal view adds no surround.
  const Row rows[] = {
      {"layout at 4 px/mm has 10 px around", vsPrintLayout, 4, 440, 612, 10, 10},
      {"layout at 8 px/mm", vsPrintLayout, 8, 860, 1204, 10, 10},
      {"normal view is edge to edge", vsNormal, 4, 420, 592, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TView v;
    v.At(r.dpm, r.style);
    EXPECT_FLOAT_EQ(v.doc.VirtualWidth(), r.width);
    EXPECT_FLOAT_EQ(v.doc.VirtualHeight(), r.height);
    TdtpPage* page = v.doc.CurrentPage();
    const TFloatPoint at = v.doc.DocToScreen({page->DocLeft(), page->DocTop()});
    EXPECT_NEAR(at.X, r.pageX, 1e-4);
    EXPECT_NEAR(at.Y, r.pageY, 1e-4);
    EXPECT_EQ(v.doc.ScrollX(), 0);
    EXPECT_EQ(v.doc.ScrollY(), 0);
    EXPECT_TRUE(v.host.RepaintsInsideClient());
  }
}

// ---------------------------------------------------------------------------------------
// the scroll box

TEST(View, LargeAreasScaleTheBars) {
  struct Row {
    float width, height, scale;
    int hRange, vRange, hPage;
  };
  // The scale shrinks both bars when either side is too big. For 60000 × 100 it is 0.5, so the
  // ranges are 30000 and 50 and the 800 px page becomes 400. The second row halves its 1000 px
  // width for the same reason.
  const Row rows[] = {
      {60000, 100, 0.5f, 30000, 50, 400},
      {1000, 60000, 0.5f, 500, 30000, 400},
      {30000, 30000, 1, 30000, 30000, 800},
      {2000, 1500, 1, 2000, 1500, 800},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.width << " x " << r.height);
    TFakeHost host;
    TBox box(&host);
    box.SetVirtualArea(0, 0, r.width, r.height);
    EXPECT_FLOAT_EQ(box.ScrollScale(), r.scale);
    EXPECT_EQ(host.HorizontalBar.Range, r.hRange);
    EXPECT_EQ(host.VerticalBar.Range, r.vRange);
    EXPECT_EQ(host.HorizontalBar.Page, r.hPage);
  }
}

TEST(View, ScrollBarMessages) {
  struct Row {
    const char* name;
    TScrollBarKind bar;
    TScrollCode code;
    int pos;
    float areaWidth;
    float expected; // the new scroll position along the bar
    int barPosition;
  };
  // The view starts at (100, 100) in a 800 × 600 client.
  const Row rows[] = {
      {"line down", sbVertical, scLineDown, 0, 2000, 109, 109},
      {"line up", sbVertical, scLineUp, 0, 2000, 91, 91},
      {"page down", sbVertical, scPageDown, 0, 2000, 700, 700},
      {"page up stops at the top", sbVertical, scPageUp, 0, 2000, 0, 0},
      {"thumb position", sbHorizontal, scPosition, 500, 2000, 500, 500},
      {"thumb track", sbHorizontal, scTrack, 650, 2000, 650, 650},
      {"thumb past the end is clamped", sbHorizontal, scTrack, 5000, 2000, 1200, 1200},
      {"top", sbHorizontal, scTop, 0, 2000, 0, 0},
      {"bottom", sbHorizontal, scBottom, 0, 2000, 1200, 1200},
      {"end of scrolling is ignored", sbHorizontal, scEndScroll, 0, 2000, 100, 100},
      {"thumb in scaled units", sbHorizontal, scPosition, 1000, 60000, 2000, 1000},
      {"line in a scaled area", sbHorizontal, scLineDown, 0, 60000, 109, 54}, // 54.5 to even
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TFakeHost host;
    TBox box(&host);
    box.SetVirtualArea(100, 100, r.areaWidth, 1500);
    host.Scrolls.clear();
    box.ScrollBarMessage(r.bar, r.code, r.pos);
    const bool h = r.bar == sbHorizontal;
    EXPECT_FLOAT_EQ(h ? box.ScrollX() : box.ScrollY(), r.expected);
    EXPECT_FLOAT_EQ(h ? box.ScrollY() : box.ScrollX(), 100);
    EXPECT_EQ((h ? host.HorizontalBar : host.VerticalBar).Position, r.barPosition);
    // The host is asked to move the client contents against the scroll, so scrolling down by 9
    // records {0, −9}, and a zero move records nothing.
    const int moved = static_cast<int>(std::lround(r.expected - 100));
    if (moved == 0) {
      EXPECT_TRUE(host.Scrolls.empty());
    } else {
      ASSERT_EQ(host.Scrolls.size(), 1u);
      EXPECT_EQ(host.Scrolls[0], (h ? TPoint{-moved, 0} : TPoint{0, -moved}));
    }
  }
}

TEST(View, ScrollByStopsAtTheEdges) {
  TFakeHost host;
  TBox box(&host);
  // A 1000 × 700 area in the 800 × 600 client can scroll at most 200 across and 100 down. ScrollBy
  // writes the amount actually scrolled back into dx and dy, and sends both as one host scroll.
  box.SetVirtualArea(0, 0, 1000, 700);
  int dx = -5, dy = 0;
  box.ScrollBy(dx, dy);
  EXPECT_EQ(dx, 0);
  EXPECT_TRUE(host.Scrolls.empty()) << "nothing to scroll at the top-left";
  dx = 150, dy = 150;
  box.ScrollBy(dx, dy);
  EXPECT_EQ(dx, 150);
  EXPECT_EQ(dy, 100) << "only 100 pixels below the client";
  EXPECT_EQ(box.ScrollX(), 150);
  EXPECT_EQ(box.ScrollY(), 100);
  ASSERT_EQ(host.Scrolls.size(), 1u);
  EXPECT_EQ(host.Scrolls[0], (TPoint{-150, -100}));
  EXPECT_EQ(host.HorizontalBar.Position, 150);
  EXPECT_EQ(host.VerticalBar.Position, 100);
}

TEST(View, AutoScrollOffEmptiesTheBars) {
  TFakeHost host;
  TBox box(&host);
  box.SetVirtualArea(300, 200, 2000, 1500);
  // Turning auto scroll off resets the position to 0 and empties both bars, and turning it on
  // again restores the ranges from the area that was kept.
  box.SetAutoScroll(false);
  EXPECT_EQ(box.ScrollX(), 0);
  EXPECT_EQ(box.ScrollY(), 0);
  EXPECT_EQ(host.HorizontalBar.Range, 0);
  EXPECT_EQ(host.VerticalBar.Range, 0);
  box.ScrollBarMessage(sbVertical, scPageDown, 0);
  EXPECT_EQ(box.ScrollY(), 0) << "bar messages are ignored";
  box.SetAutoScroll(true);
  EXPECT_EQ(host.HorizontalBar.Range, 2000);
}

TEST(View, ShrinkingAreaPullsThePositionBack) {
  TFakeHost host;
  TBox box(&host);
  box.SetVirtualArea(1000, 800, 2000, 1500);
  EXPECT_EQ(box.ScrollX(), 1000);
  host.FullRepaints = 0;
  // The larger client lowers the furthest scroll to 2000 − 1500 = 500 across and 1500 − 1000 = 500
  // down. Resized pulls the position back to that and repaints the whole client.
  host.Client = {1500, 1000};
  box.Resized();
  EXPECT_EQ(box.ScrollX(), 500);
  EXPECT_EQ(box.ScrollY(), 500);
  EXPECT_GT(host.FullRepaints, 0);
}

// ---------------------------------------------------------------------------------------
// zoom

TEST(View, ZoomInThenOutReturns) {
  struct Row {
    const char* name;
    float scrollY;
  };
  const Row rows[] = {{"at the top-left", 0}, {"scrolled down", 300}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TView v;
    v.At(8);
    int dx = 0, dy = static_cast<int>(r.scrollY);
    v.doc.ScrollBy(dx, dy);
    const TFloatPoint centre = v.doc.ScreenToDoc({400, 300});
    // ZoomIn multiplies the scale by 1.1, from 8 to 8.8 px/mm or 110 %. When scrolled it keeps the
    // document point under the client centre (400, 300) in place. At the top-left the scroll stays
    // at 0.
    v.doc.ZoomIn();
    EXPECT_NEAR(v.doc.ScreenDpm(), 8.8, 1e-5);
    EXPECT_NEAR(v.doc.ZoomPercent(), 110, 1e-4);
    if (r.scrollY != 0) {
      const TFloatPoint after = v.doc.ScreenToDoc({400, 300});
      EXPECT_NEAR(after.X, centre.X, 1e-3) << "the centre stays on its document point";
      EXPECT_NEAR(after.Y, centre.Y, 1e-3);
    } else {
      EXPECT_EQ(v.doc.ScrollX(), 0);
      EXPECT_EQ(v.doc.ScrollY(), 0);
    }
    v.doc.ZoomOut();
    EXPECT_NEAR(v.doc.ScreenDpm(), 8, 1e-5);
    EXPECT_NEAR(v.doc.ZoomPercent(), 100, 1e-4);
    // ZoomOut divides by the same factor, so the scroll comes back to within 0.01 px of where it
    // was.
    EXPECT_NEAR(v.doc.ScrollY(), r.scrollY, 1e-2);
    EXPECT_TRUE(v.host.RepaintsInsideClient());
  }
}

TEST(View, ZoomPercentFollowsAutoWidth) {
  TView v;
  v.At(4);
  v.doc.SetAutoWidth(false);
  // Without AutoWidth the percent stays at 100 and the setter leaves the scale alone.
  v.doc.SetZoomPercent(200);
  EXPECT_EQ(v.doc.ZoomPercent(), 100) << "without AutoWidth the setter does nothing";
  EXPECT_EQ(v.doc.ScreenDpm(), 4);

  v.doc.SetAutoWidth(true);
  v.doc.SetZoomPercent(200);
  EXPECT_EQ(v.doc.ZoomPercent(), 200);
  // With AutoWidth the percent is measured against the width fit of (800 − 22) / 105 ≈ 7.41 px/mm,
  // so 200 % is about 14.82 px/mm.
  EXPECT_NEAR(v.doc.ScreenDpm(), 2 * (800 - 22) / 105.0, 1e-4);
}

TEST(View, FitOperations) {
  struct Row {
    const char* name;
    TdtpViewStyleType style;
    void (TdtpDocument::*fit)();
    double dpm;
    double percent;
  };
  // Page fit takes the smaller of the width and height scales: 777 / 105 ≈ 7.40 against 577 / 148
  // ≈ 3.90, so height limits it. Its percent, 105 × 3.90 / 777 × 100, is about 52.7.
  const double pageDpmL = std::min(777 / 105.0, 577 / 148.0);
  const double pageDpmN = std::min(799 / 105.0, 599 / 148.0);
  const Row rows[] = {
      {"width, layout", vsPrintLayout, &TdtpDocument::ZoomToWidth, 778 / 105.0, 100},
      {"width, normal", vsNormal, &TdtpDocument::ZoomToWidth, 798 / 105.0, 100},
      {"page, layout", vsPrintLayout, &TdtpDocument::ZoomToPage, pageDpmL,
       105 * pageDpmL / 777 * 100},
      {"page, normal", vsNormal, &TdtpDocument::ZoomToPage, pageDpmN, 105 * pageDpmN / 799 * 100},
      {"reset", vsPrintLayout, &TdtpDocument::ResetZoom, 778 / 105.0, 100},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TView v;
    v.At(3, r.style);
    // ZoomIn moves the scale off the starting 3 px/mm first, so each fit has to set the scale
    // itself. Each fit also returns the scroll to the top-left.
    v.doc.ZoomIn();
    (v.doc.*r.fit)();
    EXPECT_NEAR(v.doc.ScreenDpm(), r.dpm, 1e-4);
    if (r.fit != &TdtpDocument::ZoomToWidth) {
      EXPECT_NEAR(v.doc.ZoomPercent(), r.percent, 1e-3);
    }
    EXPECT_EQ(v.doc.ScrollX(), 0);
    EXPECT_EQ(v.doc.ScrollY(), 0);
  }
}

TEST(View, ResizeRefitsOnlyAtHundredPercent) {
  TView v;
  v.doc.ResetZoom();
  v.host.Client = {600, 600};
  v.doc.Resized();
  // At 100 % a resize fits the width again: (600 − 22) / 105 ≈ 5.50 px/mm.
  EXPECT_NEAR(v.doc.ScreenDpm(), 578 / 105.0, 1e-4);

  v.doc.ZoomIn();
  const float zoomed = v.doc.ScreenDpm();
  v.host.Client = {900, 600};
  v.doc.Resized();
  EXPECT_EQ(v.doc.ScreenDpm(), zoomed) << "a zoomed view keeps its scale";
}

// ---------------------------------------------------------------------------------------
// rulers

TEST(View, RulersFollowScrollAndZoom) {
  TView v;
  TFakeRuler top, left, corner;
  v.At(8);
  v.doc.SetRulerTop(&top);
  v.doc.SetRulerLeft(&left);
  v.doc.SetRulerCorner(&corner);
  EXPECT_EQ(top.Units, ruMilli);
  // The offset is in millimetres: the 10 px surround at 8 px/mm is 1.25 mm before the page. After
  // scrolling 40 and 80 px it becomes 5 − 1.25 and 10 − 1.25.
  EXPECT_NEAR(top.Offset, -1.25, 1e-5) << "10 pixels of surround left of the page";
  EXPECT_EQ(top.PixelsPerMm, 8);

  v.doc.SetRulerUnits(ruCenti);
  EXPECT_EQ(top.Units, ruCenti);
  EXPECT_EQ(left.Units, ruCenti);
  EXPECT_EQ(corner.Units, ruCenti);

  int dx = 40, dy = 80;
  v.doc.ScrollBy(dx, dy);
  EXPECT_NEAR(top.Offset, 40 / 8.0 - 1.25, 1e-5);
  EXPECT_NEAR(left.Offset, 80 / 8.0 - 1.25, 1e-5);

  v.doc.ZoomIn();
  EXPECT_NEAR(top.PixelsPerMm, 8.8, 1e-5);
  EXPECT_NEAR(left.PixelsPerMm, 8.8, 1e-5);
  const TFloatPoint origin = v.doc.ScreenToDoc({0, 0});
  // After zooming, each ruler's offset is the document point at the client's top-left corner,
  // taken relative to the page's top-left.
  EXPECT_NEAR(top.Offset, origin.X - v.doc.CurrentPage()->DocLeft(), 1e-4);
  EXPECT_NEAR(left.Offset, origin.Y - v.doc.CurrentPage()->DocTop(), 1e-4);

  v.doc.SetRulerHairLines({12, 34});
  // The top ruler takes the hairline's x and the left ruler its y.
  EXPECT_EQ(top.HairLine, 12);
  EXPECT_EQ(left.HairLine, 34);
}

// ---------------------------------------------------------------------------------------
// edge scrolling

TEST(View, FastPointerDoesNotStartEdgeScrolling) {
  TView v;
  v.At(8); // 860 × 1204: room to scroll both ways
  v.doc.SetHotzoneScrolling(hzsAlways);
  v.host.Now = 1000;
  v.doc.HotzonePointerMoved({400, 300});
  // 395 pixels in 100 ms: passing through the right edge zone.
  v.host.Now = 1100;
  // Edge scrolling starts only when the pointer is slow: 395 px in 100 ms does not start it, but 1
  // px in the next 100 ms does.
  v.doc.HotzonePointerMoved({795, 300});
  EXPECT_FALSE(v.doc.HotzoneActive());
  EXPECT_TRUE(v.host.Scrolls.empty());
  // One pixel in 100 ms: resting.
  v.host.Now = 1200;
  v.doc.HotzonePointerMoved({796, 300});
  EXPECT_TRUE(v.doc.HotzoneActive());
  ASSERT_EQ(v.host.Scrolls.size(), 1u);
  EXPECT_EQ(v.host.Scrolls[0], (TPoint{-3, 0})) << "a slow start: 10 ms of 700 ramped";
  // The timer keeps scrolling, faster the longer the pointer stays.
  v.host.Now = 1250;
  // Each timer tick scrolls again, and while the pointer is back in the middle the next tick stops
  // edge scrolling without scrolling.
  v.host.FireTimers(50);
  ASSERT_EQ(v.host.Scrolls.size(), 2u);
  EXPECT_LT(v.host.Scrolls[1].X, 0);
  EXPECT_EQ(v.host.Scrolls[1].Y, 0);
  // Back in the middle: it stops.
  v.doc.HotzonePointerMoved({400, 300});
  v.host.Now = 1300;
  v.host.FireTimers(50);
  EXPECT_FALSE(v.doc.HotzoneActive());
  EXPECT_EQ(v.host.Scrolls.size(), 2u);
  EXPECT_TRUE(v.host.RepaintsInsideClient());
}

// A document with a drag outline on screen.
struct TDraggingDocument : TdtpDocument {
  int Toggles = 0;
  // Reporting a shown move outline makes every scroll erase and redraw it, and Toggles counts each
  // call.
  bool MoveOutlineShown() const override { return true; }
  void ToggleMoveOutline() override { ++Toggles; }
};

TEST(View, EdgeScrollingModes) {
  struct Row {
    const char* name;
    TdtpHZScrollingType mode;
    bool dragging;
    bool scrolls;
  };
  // Rows two and three differ only in the document subclass. Under hzsWhenMouseDown, scrolling
  // happens only for the document that reports a move outline.
  const Row rows[] = {
      {"always, hovering", hzsAlways, false, true},
      {"when dragging, hovering", hzsWhenMouseDown, false, false},
      {"when dragging, dragging", hzsWhenMouseDown, true, true},
      {"never", hzsNoScroll, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TFakeHost host;
    std::unique_ptr<TdtpDocument> doc =
        r.dragging ? std::make_unique<TDraggingDocument>() : std::make_unique<TdtpDocument>();
    doc->SetHost(&host);
    doc->SetPageWidth(105);
    doc->SetPageHeight(148);
    doc->SetScreenDpm(8);
    doc->UpdateScrollRange();
    doc->SetHotzoneScrolling(r.mode);
    host.Now = 500;
    // y = 595 lies in the bottom edge zone of the 600 px client. Two events 100 ms apart at the
    // same point give zero speed.
    doc->HotzonePointerMoved({400, 595}); // arriving at the bottom edge
    host.Now = 600;
    doc->HotzonePointerMoved({400, 595}); // resting there
    EXPECT_EQ(!host.Scrolls.empty(), r.scrolls);
    if (r.scrolls) {
      EXPECT_GT(doc->ScrollY(), 0);
    }
    if (r.dragging && r.scrolls) {
      EXPECT_EQ(static_cast<TDraggingDocument&>(*doc).Toggles, 2) << "erased and redrawn";
    }
    doc->SetHost(nullptr);
  }
}

// ---------------------------------------------------------------------------------------
// hints

TEST(View, HintsAfterThePauseUntilTheHidePause) {
  TView v;
  TdtpShape* first = v.AddBox(10, 10, 20, 20);
  TdtpShape* second = v.AddBox(40, 10, 20, 20);
  TdtpShape* silent = v.AddBox(70, 10, 20, 20);
  for (TdtpShape* s : {first, second}) {
    s->SetShowHint(true);
    s->SetHint(s == first ? "Erste" : "Zweite");
  }
  v.doc.SetHintPause(400);
  v.doc.SetHintHidePause(2000);
  v.doc.SetHintShortPause(30);

  // Showing a hint arms a timer with the given pause. 30 ms does not reach the 400 ms pause, and
  // the further 400 does. The hint is placed 24 px below the pointer, at 50 → 74, and it is hidden
  // again after the 2000 ms hide pause.
  v.doc.ShowShapeHint({100, 50}, first, v.doc.HintPause());
  EXPECT_EQ(v.doc.HintShape(), first);
  v.host.FireTimers(30);
  EXPECT_FALSE(v.doc.HintVisible()) << "not before its pause";
  v.host.FireTimers(400);
  EXPECT_TRUE(v.doc.HintVisible());
  EXPECT_EQ(v.host.HintText, "Erste");
  EXPECT_EQ(v.host.HintPlace, (TPoint{100, 74}));
  EXPECT_EQ(v.host.HintColor, 0xE0FFFFu);
  v.host.FireTimers(2000);
  EXPECT_FALSE(v.doc.HintVisible());
  EXPECT_EQ(v.host.HintText, "");

  // Moving on to the next hinted shape waits only the short pause.
  v.doc.ShowShapeHint({200, 60}, first, v.doc.HintPause());
  // The second call replaces the first shape's timer, so only the 30 ms short pause for the second
  // shape is still armed.
  v.doc.ShowShapeHint({210, 60}, second, v.doc.HintShortPause());
  v.host.FireTimers(400);
  EXPECT_FALSE(v.doc.HintVisible()) << "the first shape's timer went with its hint";
  v.host.FireTimers(30);
  EXPECT_EQ(v.host.HintText, "Zweite");
  EXPECT_EQ(v.host.HintPlace, (TPoint{210, 84}));

  // A shape without a hint hides the one shown and arms nothing.
  v.doc.ShowShapeHint({300, 60}, silent, v.doc.HintPause());
  EXPECT_FALSE(v.doc.HintVisible());
  EXPECT_EQ(v.host.HintText, "");
  EXPECT_EQ(v.doc.HintShape(), nullptr);
}

TEST(View, HintOfADeletedShapeNeverShows) {
  TView v;
  TdtpShape* s = v.AddBox(10, 10, 20, 20);
  s->SetShowHint(true);
  s->SetHint("Weg");
  v.doc.ShowShapeHint({10, 10}, s, v.doc.HintPause());
  // Deleting the shape clears HintShape, so the timer armed for it shows nothing when it fires.
  v.doc.CurrentPage()->DeleteShape(0);
  EXPECT_EQ(v.doc.HintShape(), nullptr);
  v.host.FireTimers(v.doc.HintPause());
  EXPECT_FALSE(v.doc.HintVisible());
  EXPECT_EQ(v.host.HintText, "");
}

TEST(View, DetachingTheHostTakesTheViewTimers) {
  TView v;
  TdtpShape* s = v.AddBox(10, 10, 20, 20);
  s->SetShowHint(true);
  s->SetHint("Hinweis");
  v.doc.SetHotzoneScrolling(hzsAlways);
  v.doc.ShowShapeHint({10, 10}, s, v.doc.HintPause());
  v.host.FireTimers(v.doc.HintPause());
  ASSERT_TRUE(v.doc.HintVisible());
  // Three timers run: animate, edge scrolling and the shown hint. Detaching removes all three and
  // hides the hint window. On reattach only the animate timer is armed, because edge scrolling is
  // off and the hint is not armed again.
  EXPECT_EQ(v.host.Timers.size(), 3u) << "animate, edge scrolling, hint";
  v.doc.SetHost(nullptr);
  EXPECT_TRUE(v.host.Timers.empty());
  EXPECT_EQ(v.host.HintText, "") << "the hint window went with the host";
  v.doc.SetHotzoneScrolling(hzsNoScroll);
  v.doc.SetHost(&v.host);
  EXPECT_EQ(v.host.Timers.size(), 1u) << "only the animate timer comes back";
}

// ---------------------------------------------------------------------------------------
// repaint requests

TEST(View, ShapeRepaintsStayInsideTheClient) {
  struct Row {
    const char* name;
    float x, y;
    bool repainted;
  };
  // The view is scrolled 40 px to the right first, so a box near the left edge straddles the
  // client edge. Boxes that cross an edge are still repainted, but clipped to the client, and a
  // box wholly below the client sends no request.
  const Row rows[] = {
      {"inside", 20, 20, true},
      {"across the left edge after scrolling", 1, 30, true},
      {"across the bottom", 30, 70, true},
      {"below the client", 30, 140, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TView v;
    v.At(8);
    int dx = 40, dy = 0;
    v.doc.ScrollBy(dx, dy);
    TdtpShape* s = v.AddBox(r.x, r.y, 20, 20);
    v.host.Repaints.clear();
    v.doc.RepaintShape(s);
    EXPECT_EQ(!v.host.Repaints.empty(), r.repainted);
    EXPECT_TRUE(v.host.RepaintsInsideClient());
  }
}

} // namespace
} // namespace dtp
