/*
 * Detects SSE2 and AVX2 once per process and picks the kernel level from those features and the
 * KARTOLINO_KERNELS variable on first use. The level lives in one process-wide atomic that
 * KernelLevel reads and TKernelLevelScope swaps and restores. CpuFeatures and Level are function
 * statics, so the language initialises each once, even when the first calls race, and the CPU is
 * detected before the level is chosen.
 */
#include "platform/core/cpu.h"

#include <atomic>
#include <cstdlib>

namespace dtp {

namespace {

TCpuFeatures DetectCpu() {
  TCpuFeatures f;
#if defined(__x86_64__) || defined(__i386__)
  // Start-up code may ask before the compiler's own CPU model is set up.
  __builtin_cpu_init();
  f.Sse2 = __builtin_cpu_supports("sse2");
  f.Avx2 = __builtin_cpu_supports("avx2");
#endif
  return f;
}

// Relaxed is enough: the level only picks between kernels that give the same results.
std::atomic<TKernelLevel>& Level() {
  static std::atomic<TKernelLevel> level{
      ChooseKernelLevel(CpuFeatures(), std::getenv("KARTOLINO_KERNELS"))};
  return level;
}

} // namespace

const TCpuFeatures& CpuFeatures() {
  static const TCpuFeatures features = DetectCpu();
  return features;
}

bool CpuHas(TInstructionSet set) {
  switch (set) {
  case isSse2:
    return CpuFeatures().Sse2;
  case isAvx2:
    return CpuFeatures().Avx2;
  }
  return false;
}

TKernelLevel KernelLevel() {
  return Level().load(std::memory_order_relaxed);
}

const char* KernelLevelName(TKernelLevel level) {
  switch (level) {
  case klReference:
    return "reference";
  case klPortable:
    return "portable";
  case klOptimised:
    return "optimised";
  }
  // Reached only for a value outside the three enumerators, which is named as the optimised level.
  return "optimised";
}

std::optional<TKernelLevel> ParseKernelLevel(std::string_view name) {
  for (TKernelLevel level : kKernelLevels)
    if (name == KernelLevelName(level)) return level;
  return std::nullopt;
}

TKernelLevel ChooseKernelLevel(const TCpuFeatures& cpu, const char* override) {
  if (override)
    if (const std::optional<TKernelLevel> level = ParseKernelLevel(override)) return *level;
  // With no valid override, for example "Optimised" or "fast", either known instruction set gives
  // optimised; a CPU with neither, or a non-x86 build, gets portable.
  return cpu.Sse2 || cpu.Avx2 ? klOptimised : klPortable;
}

TKernelLevelScope::TKernelLevelScope(TKernelLevel level) : m_Previous(KernelLevel()) {
  Level().store(level, std::memory_order_relaxed);
}

TKernelLevelScope::~TKernelLevelScope() {
  Level().store(m_Previous, std::memory_order_relaxed);
}

} // namespace dtp
