#pragma once
// Where a whole run spends its time: a process-wide table of named phases, each adding up
// the wall time spent in it. Off unless enabled (kartolino-cli render --timings); when off
// a scope costs one relaxed atomic load.
//
//   { TScopedPhase phase(phPaint); shape.Paint(bitmap, context); }
//
// Phases nest and are counted exclusively: while an inner phase runs on a thread, the
// outer one on that thread is paused, so the totals add up to the time of the outermost
// scopes (a picture decoded while a shape paints counts as decoding, not painting).

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace dtp {

enum TPhase : uint8_t {
  phLoad,      // reading the card: container, XML, shapes
  phDecode,    // decoding pictures of resources
  phPaint,     // shapes painting themselves into their bitmaps
  phEffects,   // effect chains run over shape caches
  phSampling,  // shape caches drawn onto their targets
  phPngEncode, // writing PNG files
  phPhaseCount
};

inline constexpr std::array<const char*, phPhaseCount> kPhaseNames = {
    "load", "decode", "paint", "effects", "sampling", "png encode"};

class TPhaseTimer {
public:
  static bool Enabled() { return Flag().load(std::memory_order_relaxed); }
  static void SetEnabled(bool on) { Flag().store(on, std::memory_order_relaxed); }
  static void Reset() {
    for (int i = 0; i < phPhaseCount; ++i) {
      Nanoseconds(TPhase(i)).store(0);
      Count(TPhase(i)).store(0);
    }
  }
  static void Add(TPhase phase, int64_t ns) {
    Nanoseconds(phase).fetch_add(ns, std::memory_order_relaxed);
  }
  static double Seconds(TPhase phase) { return Nanoseconds(phase).load() * 1e-9; }
  // How many scopes of the phase ran.
  static int64_t Calls(TPhase phase) { return Count(phase).load(); }

private:
  friend class TScopedPhase;
  static std::atomic<bool>& Flag() {
    static std::atomic<bool> flag{false};
    return flag;
  }
  static std::atomic<int64_t>& Nanoseconds(TPhase phase) {
    static std::array<std::atomic<int64_t>, phPhaseCount> table{};
    return table[phase];
  }
  static std::atomic<int64_t>& Count(TPhase phase) {
    static std::array<std::atomic<int64_t>, phPhaseCount> table{};
    return table[phase];
  }
};

class TScopedPhase {
public:
  explicit TScopedPhase(TPhase phase) {
    if (!TPhaseTimer::Enabled()) return;
    m_Phase = phase;
    m_Active = true;
    m_Start = Now();
    m_Outer = Current();
    if (m_Outer) m_Outer->Pause(m_Start);
    Current() = this;
    TPhaseTimer::Count(phase).fetch_add(1, std::memory_order_relaxed);
  }
  ~TScopedPhase() {
    if (!m_Active) return;
    const int64_t now = Now();
    TPhaseTimer::Add(m_Phase, now - m_Start);
    Current() = m_Outer;
    if (m_Outer) m_Outer->m_Start = now;
  }
  TScopedPhase(const TScopedPhase&) = delete;
  TScopedPhase& operator=(const TScopedPhase&) = delete;

private:
  static int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  static TScopedPhase*& Current() {
    thread_local TScopedPhase* current = nullptr;
    return current;
  }
  void Pause(int64_t now) { TPhaseTimer::Add(m_Phase, now - m_Start); }

  TPhase m_Phase = phLoad;
  bool m_Active = false;
  int64_t m_Start = 0;
  TScopedPhase* m_Outer = nullptr;
};

} // namespace dtp
