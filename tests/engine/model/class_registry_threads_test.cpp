// The class registries looked up from several threads while a class is registered by hand:
// every lookup finds the engine's class, none sees a registry half grown. ThreadSanitizer
// runs it (`make tsan`).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/codecs/raster_formats.h"
#include "engine/model/effect.h"
#include "engine/model/shape.h"

namespace dtp {
namespace {

constexpr int kRegistrations = 64;

TEST(ClassRegistryThreads, LookupsWhileClassesAreRegisteredFindTheEngineClasses) {
  // The engine's classes are there before the threads start, as a host has them.
  ASSERT_EQ(FindShapeClass("TdtpEllipseShape")->Name, "TdtpEllipseShape");
  std::atomic<bool> registering{true};
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 2; ++t)
    readers.emplace_back([&] {
      do {
        wrong += FindShapeClass("TdtpEllipseShape")->Name != "TdtpEllipseShape";
        wrong += FindEffectClass("TdtpShadowEffect")->Name != "TdtpShadowEffect";
        wrong += FindRasterFormat("bild.png") == nullptr;
      } while (registering.load());
    });
  for (int i = 0; i < kRegistrations; ++i) {
    const std::string n = std::to_string(i);
    RegisterShapeClass("TThreadsProbeShape" + n, [] { return std::make_unique<TdtpShape>(); });
    RegisterEffectClass(
        "TThreadsProbeEffect" + n, [] { return std::make_unique<TdtpEffect>(); }, false);
  }
  registering = false;
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(FindShapeClass("TThreadsProbeShape0")->Name, "TThreadsProbeShape0");
}

} // namespace
} // namespace dtp
