#pragma once
// Tests of kernels run once at every kernel level: a fixture derived from TKernelLevelTest
// runs its body at its level, and INSTANTIATE_TEST_SUITE_P(Levels, Fixture,
// ::testing::ValuesIn(kKernelLevels), KernelLevelParamName) names each run after it.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/cpu.h"

namespace dtp::test {

class TKernelLevelTest : public ::testing::TestWithParam<TKernelLevel> {
private:
  TKernelLevelScope m_Scope{GetParam()};
};

// Runs f with the reference kernels, whatever level the test runs at.
template <class F> void AtReference(F&& f) {
  const TKernelLevelScope scope(klReference);
  f();
}

inline std::string KernelLevelParamName(const ::testing::TestParamInfo<TKernelLevel>& info) {
  return KernelLevelName(info.param);
}

} // namespace dtp::test
