#include "engine/engine_classes.h"

#include <mutex>

#include "engine/document/page.h"
#include "engine/persistence/resource_thread.h"
#include "engine/shapes/shape.h"

namespace dtp {

void RegisterEngineClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterShapeClass<TdtpShape>();
    RegisterShapeClass<TdtpPage>();
  });
}

void StartEngine() {
  RegisterEngineClasses();
  StartResourceThread();
}

void StopEngine() {
  StopResourceThread();
}

} // namespace dtp
