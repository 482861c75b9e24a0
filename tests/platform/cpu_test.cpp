/*
 * Tests kernel-level selection. ChooseKernelLevel picks a level from CPU features and an optional
 * name: it honours an exact lowercase level name and otherwise follows the CPU. TKernelLevelScope
 * sets the current level and restores the earlier one when it leaves scope, and scopes may nest.
 * TKernelSet maps each level to an entry, falling back to the next lower level where an entry is
 * absent or the CPU lacks the required instruction set.
 */
#include "platform/core/cpu.h"

#include <gtest/gtest.h>

namespace dtp {
namespace {

TEST(KernelLevel, ChosenFromTheCpuUnlessTheEnvironmentNamesALevel) {
  const TCpuFeatures none{}, sse2{true, false}, avx2{true, true};
  struct Case {
    const char* what;
    TCpuFeatures cpu;
    const char* variable; // nullptr: unset
    TKernelLevel expected;
  };
  const Case cases[] = {
      {"unset, AVX2", avx2, nullptr, klOptimised},
      {"unset, SSE2 only", sse2, nullptr, klOptimised},
      {"unset, no instruction set", none, nullptr, klPortable},
      {"reference", avx2, "reference", klReference},
      {"portable", avx2, "portable", klPortable},
      {"optimised without the sets", none, "optimised", klOptimised},
      // Anything else keeps the CPU's choice.
      {"empty", avx2, "", klOptimised},
      {"unknown", none, "fastest", klPortable},
      {"other case", avx2, "Reference", klOptimised},
      {"other spelling", sse2, "optimized", klOptimised},
      {"trailing space", avx2, "portable ", klOptimised},
  };
  // Only "reference", "portable" or "optimised" spelt exactly override the CPU. "optimised"
  // applies even without the instruction sets.
  for (const Case& c : cases) EXPECT_EQ(ChooseKernelLevel(c.cpu, c.variable), c.expected) << c.what;
}

TEST(KernelLevel, ScopesNestAndRestoreTheLevelBefore) {
  const TKernelLevel start = KernelLevel();
  {
    const TKernelLevelScope outer(klReference);
    EXPECT_EQ(KernelLevel(), klReference);
    {
      const TKernelLevelScope inner(klPortable);
      EXPECT_EQ(KernelLevel(), klPortable);
    }
    EXPECT_EQ(KernelLevel(), klReference);
  }
  EXPECT_EQ(KernelLevel(), start);
}

// A missing entry falls to the next lower level; an optimised entry counts only where the
// CPU has its instruction set.
TEST(KernelSet, MissingLevelsFallToTheNextLowerOne) {
  const int reference = 0, portable = 1, optimised = 2;
  // Read from the machine running the test, so the expectations below change with its CPU.
  const bool avx2 = CpuHas(isAvx2);
  struct Case {
    const char* what;
    const int* portable;
    const int* optimised;
    const int* expected[3]; // At(reference), At(portable), At(optimised)
    bool hasOptimised;
  };
  const Case cases[] = {
      {"all three",
       &portable,
       &optimised,
       {&reference, &portable, avx2 ? &optimised : &portable},
       avx2},
      {"no optimised", &portable, nullptr, {&reference, &portable, &portable}, false},
      {"no portable",
       nullptr,
       &optimised,
       {&reference, &reference, avx2 ? &optimised : &reference},
       avx2},
      {"reference only", nullptr, nullptr, {&reference, &reference, &reference}, false},
  };
  for (const Case& c : cases) {
    // reference is always present, while portable and optimised may be null. isAvx2 is the set
    // that an optimised entry needs.
    const TKernelSet<int> set(reference, c.portable, c.optimised, isAvx2);
    for (const TKernelLevel level : kKernelLevels)
      EXPECT_EQ(&set.At(level), c.expected[level]) << c.what << ", " << KernelLevelName(level);
    EXPECT_EQ(set.HasOptimised(), c.hasOptimised) << c.what;
    for (const TKernelLevel level : kKernelLevels) {
      const TKernelLevelScope scope(level);
      // Active must follow whichever level the innermost scope has set.
      EXPECT_EQ(&set.Active(), &set.At(level)) << c.what << ", " << KernelLevelName(level);
    }
  }
}

} // namespace
} // namespace dtp
