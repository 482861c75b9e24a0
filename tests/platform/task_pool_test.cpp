// The task pool: every index once, results in order, bounded look-ahead, nesting without
// deadlock, the first failure raised, and one worker running everything on the caller.

#include "platform/core/task_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace dtp {
namespace {

// Parameterised by the worker count handed to the pool; every TEST_P below runs once for each
// value listed in the instantiation.
class TaskPoolTest : public ::testing::TestWithParam<int> {};

TEST_P(TaskPoolTest, ForEachRunsEveryIndexOnceWithSlotsOfItsOwn) {
  TTaskPool pool(GetParam());
  std::vector<std::atomic<int>> seen(1000);
  // One counter per slot. A participant increments it on entry and decrements it on exit, so the
  // slot's count is above zero only while someone is inside.
  std::vector<std::atomic<int>> inSlot(static_cast<size_t>(pool.Slots()));
  std::atomic<bool> sharedSlot{false};
  pool.ForEach(1000, [&](int index, int slot) {
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, pool.Slots());
    // fetch_add returns the count before this increment; anything but 0 means another participant
    // held the same slot at the same time.
    if (inSlot[size_t(slot)].fetch_add(1) != 0) sharedSlot = true;
    seen[size_t(index)].fetch_add(1);
    inSlot[size_t(slot)].fetch_sub(1);
  });
  EXPECT_FALSE(sharedSlot) << "two participants held one slot at once";
  for (size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i].load(), 1) << "index " << i;
}

TEST_P(TaskPoolTest, OrderedConsumesInIndexOrderAndStaysWithinItsLookAhead) {
  TTaskPool pool(GetParam());
  constexpr int kAhead = 3;
  std::atomic<int> produced{0};
  std::atomic<int> consumed{0};
  std::atomic<int> mostAhead{0};
  std::vector<int> order;
  pool.Ordered<int>(
      200, kAhead,
      [&](int index, int) {
        // Values produced but not yet consumed, counting this one. For example, with 5 produced
        // before, this call makes it 6; with 2 consumed, ahead is 6 - 2 = 4, which would exceed
        // kAhead of 3.
        const int ahead = produced.fetch_add(1) + 1 - consumed;
        int seen = mostAhead.load();
        // Lock-free maximum. On failure compare_exchange_weak reloads `seen`, so the loop ends
        // once the stored maximum is at least `ahead`.
        while (ahead > seen && !mostAhead.compare_exchange_weak(seen, ahead)) {
        }
        return index * 7;
      },
      [&](int index, int&& value) {
        EXPECT_EQ(value, index * 7);
        // `order` is appended without a lock. This relies on the consumer being called for one
        // index at a time.
        order.push_back(index);
        ++consumed;
      });
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(order[size_t(i)], i);
  EXPECT_LE(mostAhead.load(), kAhead);
}

TEST_P(TaskPoolTest, BatchesInsideTasksFinish) {
  TTaskPool pool(GetParam());
  std::atomic<int> sum{0};
  // Each of the 8 outer tasks runs a 50-index batch on the same pool. The inner batch has to
  // finish even when every worker is already inside an outer task.
  pool.ForEach(8, [&](int, int) { pool.ForEach(50, [&](int j, int) { sum += j; }); });
  // Each inner batch sums 0..49, which is 1225, so 8 batches give 9800.
  EXPECT_EQ(sum.load(), 8 * (49 * 50 / 2));
}

TEST_P(TaskPoolTest, TheLowestFailingIndexIsRaisedAndLaterIndicesStop) {
  TTaskPool pool(GetParam());
  std::atomic<int> ran{0};
  try {
    pool.ForEach(10000, [&](int index, int) {
      ++ran;
      // Two indices fail. Whatever order they ran in, the error raised has to be index 5's, the
      // lower of the two.
      if (index == 5 || index == 6) throw std::runtime_error("index " + std::to_string(index));
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "index 5");
  }
  // Fewer than all 10000 indices ran, so a failure stops indices that have not started yet.
  EXPECT_LT(ran.load(), 10000);
}

TEST_P(TaskPoolTest, AFailingConsumerStopsTheBatch) {
  TTaskPool pool(GetParam());
  TCancel cancel;
  std::atomic<int> produced{0};
  EXPECT_THROW(pool.Ordered<int>(
                   1000, 2,
                   [&](int index, int) {
                     CheckCancel(&cancel);
                     ++produced;
                     return index;
                   },
                   [&](int index, int&&) {
                     // The consumer cancels at index 3 and then throws ECancelled itself.
                     // Producers checking the same token throw too.
                     if (index == 3) cancel.Cancel();
                     CheckCancel(&cancel);
                   }),
               ECancelled);
  // With a look-ahead of 2, production has to halt soon after index 3, well under 10 values.
  EXPECT_LT(produced.load(), 10);
}

INSTANTIATE_TEST_SUITE_P(Workers, TaskPoolTest, ::testing::Values(1, 2, 4));

TEST(TaskPoolSerialTest, OneWorkerRunsEverythingOnTheCallerInOrder) {
  TTaskPool pool(1);
  EXPECT_EQ(pool.Slots(), 1);
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<int> order;
  pool.ForEach(20, [&](int index, int slot) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    EXPECT_EQ(slot, 0);
    order.push_back(index);
  });
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[size_t(i)], i);
}

TEST(TaskPoolSerialTest, TheEnvironmentChoosesTheWorkers) {
  // Saved before the loop and restored at the end, so later tests see the variable as it was.
  const char* old = std::getenv("KARTOLINO_THREADS");
  const std::string saved = old ? old : "";
  struct TCase {
    const char* Value;
    int Want; // 0: the cores
  };
  // A Want of 0 means the default. A count of 0, a count of 65, or text that is not wholly a
  // number all fall back to the core count capped at 64.
  const TCase cases[] = {{"1", 1}, {"3", 3}, {"0", 0}, {"65", 0}, {"two", 0}, {"2x", 0}};
  // hardware_concurrency may return 0; taking the max with 1 keeps the expected count at least
  // one.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (const TCase& c : cases) {
    setenv("KARTOLINO_THREADS", c.Value, 1);
    EXPECT_EQ(DefaultWorkerCount(), c.Want ? c.Want : std::min(cores, 64)) << c.Value;
  }
  if (old)
    setenv("KARTOLINO_THREADS", saved.c_str(), 1);
  else
    unsetenv("KARTOLINO_THREADS");
}

} // namespace
} // namespace dtp
