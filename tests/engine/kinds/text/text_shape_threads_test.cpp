// Text measured on several threads at once: each thread has its own measuring font, so a
// document measured on one thread never sees the size or name another thread set up.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "engine/kinds/text/text_shape.h"

namespace dtp {
namespace {

struct TLook {
  const char* font;
  float height; // mm
  std::u16string text;
};

const std::array<TLook, 2> kLooks = {{{"Liberation Serif", 4, u"Herzlichen Glückwunsch"},
                                      {"DejaVu Sans", 17, u"Einladung zum Fest"}}};

void SetLook(TdtpTextShape& shape, const TLook& look) {
  shape.SetFontName(look.font);
  shape.SetFontHeight(look.height);
  shape.SetText(look.text);
}

// Sets up this thread's measuring font, lets a second thread set up a different font and size, and
// then checks that this thread's font still has the same name and height.
TEST(TextShapeThreads, AnotherThreadsSetupLeavesThisThreadsMeasuringFont) {
  TdtpTextShape mine;
  SetLook(mine, kLooks[0]);
  mine.PrepareFont();
  // This is taken by value because MeasureFont hands back a reference, and `before` must keep the
  // old name and height whatever happens to the font afterwards.
  const TTextFont before = TdtpTextShape::MeasureFont();
  std::thread other([] {
    TdtpTextShape theirs;
    SetLook(theirs, kLooks[1]);
    theirs.PrepareFont();
  });
  other.join();
  const TTextFont& after = TdtpTextShape::MeasureFont();
  EXPECT_EQ(after.Name, before.Name);
  EXPECT_EQ(after.Height, before.Height);
}

// Each look is first measured alone on this thread, and both are then measured 200 times on two
// threads at once. The extents are compared exactly because the same font and text should give the
// same numbers.
TEST(TextShapeThreads, MeasuringAtOnceGivesTheExtentsMeasuredAlone) {
  struct TExtent {
    float width = 0, height = 0;
  };
  std::array<TExtent, 2> alone;
  for (size_t i = 0; i < kLooks.size(); ++i) {
    TdtpTextShape shape;
    SetLook(shape, kLooks[i]);
    shape.MeasureText(1, int(kLooks[i].text.size()), alone[i].width, alone[i].height);
  }
  constexpr int kRounds = 200;
  // Each thread adds only to its own slot, and the slots are read only after every join, so the
  // threads share no counter.
  std::array<int, 2> wrong{};
  std::vector<std::thread> threads;
  for (size_t i = 0; i < kLooks.size(); ++i)
    threads.emplace_back([&, i] {
      TdtpTextShape shape;
      SetLook(shape, kLooks[i]);
      for (int round = 0; round < kRounds; ++round) {
        TExtent e;
        shape.MeasureText(1, int(kLooks[i].text.size()), e.width, e.height);
        wrong[i] += e.width != alone[i].width || e.height != alone[i].height;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong[0], 0) << "small serif text measured with the other thread's font";
  EXPECT_EQ(wrong[1], 0) << "large sans text measured with the other thread's font";
}

} // namespace
} // namespace dtp
