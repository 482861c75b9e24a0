#pragma once
// The one CPU check of the process, the one kernel level every module's kernels follow, and
// the kernel set through which each module picks them (TKernelSet below).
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

// The instruction sets that optimised kernels are written for.
enum TInstructionSet : uint8_t { isSse2, isAvx2 };

// Whether this CPU runs a set's instructions (from CpuFeatures()).
bool CpuHas(TInstructionSet set);

// The entry of an instruction-set file (*_kernels_avx2.cpp) where this build compiled it,
// nullptr elsewhere: the CMake helper defines KARTOLINO_HAVE_AVX2 for the library that holds
// such files, and the file's entry must not even be named without it.
#if defined(KARTOLINO_HAVE_AVX2)
#define KARTOLINO_IF_AVX2(entry) (entry)
#else
#define KARTOLINO_IF_AVX2(entry) nullptr
#endif

// A module's kernels at the three levels, chosen once: `T` is the module's table of kernel
// functions. A missing optimised entry (not built, or the CPU lacks its instruction set)
// leaves that level to the portable entry, a missing portable entry leaves it to the
// reference. Callers take Active() once per call or row, never per pixel.
template <class T> class TKernelSet {
public:
  TKernelSet(const T& reference, const T* portable, const T* optimised, TInstructionSet needs)
      : m_Optimised(optimised != nullptr && CpuHas(needs)) {
    m_At[klReference] = &reference;
    m_At[klPortable] = portable ? portable : &reference;
    m_At[klOptimised] = m_Optimised ? optimised : m_At[klPortable];
  }

  // The entry of the process's kernel level.
  const T& Active() const { return *m_At[KernelLevel()]; }
  // The entry that runs at a level; for tests and benchmarks.
  const T& At(TKernelLevel level) const { return *m_At[level]; }
  // Whether the optimised level has kernels of its own here.
  bool HasOptimised() const { return m_Optimised; }

private:
  const T* m_At[3];
  bool m_Optimised;
};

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
