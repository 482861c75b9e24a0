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

} // namespace
} // namespace dtp
