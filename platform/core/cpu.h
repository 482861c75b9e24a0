#pragma once
// The one CPU check of the process and the one kernel level every module's dispatch table
// follows.
//
// Hot kernels exist at up to three levels that give identical results: the reference
// (clear scalar code that follows the arithmetic step by step), portable (the same
// arithmetic written for the compiler to vectorise) and optimised (instruction-set
// intrinsics where this build and CPU have them, portable code elsewhere). A module that
// lacks a level uses the next lower one it has.
//
// The level is chosen once, on first use: optimised when the CPU has an instruction set
// the kernels know, portable otherwise. The environment variable KARTOLINO_KERNELS
// (reference, portable or optimised) overrides that choice; any other value is ignored.

#include <cstdint>
#include <optional>
#include <string_view>

namespace dtp {

struct TCpuFeatures {
  bool Sse2 = false;
  bool Avx2 = false;
};

// What this CPU offers; asked once, then cached.
const TCpuFeatures& CpuFeatures();

enum TKernelLevel : uint8_t { klReference, klPortable, klOptimised };

inline constexpr TKernelLevel kKernelLevels[] = {klReference, klPortable, klOptimised};

// The level the kernels run at now.
TKernelLevel KernelLevel();

// "reference", "portable", "optimised".
const char* KernelLevelName(TKernelLevel level);
// The level of one of those names (exact, lower case); nothing for any other text.
std::optional<TKernelLevel> ParseKernelLevel(std::string_view name);
// The start-up choice for a CPU and the environment variable's value (nullptr: unset).
TKernelLevel ChooseKernelLevel(const TCpuFeatures& cpu, const char* override);

// Runs the kernels at another level while it lives, then restores the one before; for
// tests and benchmarks. Scopes nest; the level is process-wide, so one thread at a time.
class TKernelLevelScope {
public:
  explicit TKernelLevelScope(TKernelLevel level);
  ~TKernelLevelScope();
  TKernelLevelScope(const TKernelLevelScope&) = delete;
  TKernelLevelScope& operator=(const TKernelLevelScope&) = delete;

private:
  TKernelLevel m_Previous;
};

} // namespace dtp
