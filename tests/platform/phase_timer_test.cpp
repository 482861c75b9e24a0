#include "platform/core/phase_timer.h"

#include <thread>

#include <gtest/gtest.h>

namespace dtp {
namespace {

// Every test starts and ends with the timer off and empty: the table is process-wide.
class PhaseTimer : public ::testing::Test {
protected:
  void SetUp() override { TPhaseTimer::Reset(); }
  void TearDown() override {
    TPhaseTimer::SetEnabled(false);
    TPhaseTimer::Reset();
  }
};

TEST_F(PhaseTimer, ScopesCountNothingWhileTheTimerIsOff) {
  { TScopedPhase p(phPaint); }
  EXPECT_EQ(TPhaseTimer::Calls(phPaint), 0);
  EXPECT_EQ(TPhaseTimer::Seconds(phPaint), 0);
}

// A phase started before the timer was switched on must not be charged when it ends, and
// one started while it was on is charged even when the timer is switched off meanwhile.
TEST_F(PhaseTimer, SwitchingInsideAScopeChargesOnlyScopesThatStartedOn) {
  {
    TScopedPhase before(phLoad);
    TPhaseTimer::SetEnabled(true);
  }
  EXPECT_EQ(TPhaseTimer::Calls(phLoad), 0);
  EXPECT_EQ(TPhaseTimer::Seconds(phLoad), 0);
  {
    TScopedPhase during(phDecode);
    TPhaseTimer::SetEnabled(false);
  }
  EXPECT_EQ(TPhaseTimer::Calls(phDecode), 1);
}

// Nested phases are exclusive: the outer phase is paused while the inner one runs, so the
// two totals together are the outer scope's time, never more.
TEST_F(PhaseTimer, NestedPhasesAddUpToTheOuterScope) {
  TPhaseTimer::SetEnabled(true);
  const auto start = std::chrono::steady_clock::now();
  {
    TScopedPhase outer(phPaint);
    {
      TScopedPhase inner(phDecode);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    { TScopedPhase again(phDecode); }
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(TPhaseTimer::Calls(phPaint), 1);
  EXPECT_EQ(TPhaseTimer::Calls(phDecode), 2);
  EXPECT_GE(TPhaseTimer::Seconds(phDecode), 0.002);
  EXPECT_LE(TPhaseTimer::Seconds(phPaint) + TPhaseTimer::Seconds(phDecode), wall);
}

TEST_F(PhaseTimer, ResetEmptiesEveryPhase) {
  TPhaseTimer::SetEnabled(true);
  for (int i = 0; i < phPhaseCount; ++i) TScopedPhase p(static_cast<TPhase>(i));
  TPhaseTimer::Reset();
  for (int i = 0; i < phPhaseCount; ++i) {
    EXPECT_EQ(TPhaseTimer::Calls(static_cast<TPhase>(i)), 0) << kPhaseNames[i];
    EXPECT_EQ(TPhaseTimer::Seconds(static_cast<TPhase>(i)), 0) << kPhaseNames[i];
  }
}

} // namespace
} // namespace dtp
