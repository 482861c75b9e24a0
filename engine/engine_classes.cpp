#include "engine/engine_classes.h"

#include <mutex>

#include "engine/document/page.h"
#include "engine/graphics/effects/effect.h"
#include "engine/graphics/effects/frame_effect.h"
#include "engine/graphics/vector/box_shapes.h"
#include "engine/graphics/vector/polygon_shape.h"
#include "engine/persistence/resource_thread.h"
#include "engine/shapes/effect_shape.h"
#include "engine/shapes/shape.h"

namespace dtp {

void RegisterEngineClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Shapes, in the order the file format lists them.
    RegisterShapeClass<TdtpShape>();
    RegisterShapeClass<TdtpEffectShape>();
    RegisterShapeClass<TdtpGroupShape>();
    RegisterShapeClass<TdtpPage>();
    // Vector shapes.
    RegisterShapeClass<TdtpPolygonShape>();
    RegisterShapeClass<TdtpEllipseShape>();
    RegisterShapeClass<TdtpRectangleShape>();
    RegisterShapeClass<TdtpRoundRectShape>();

    // Effects; the plain effect stands in for unknown names and is not offered to users.
    RegisterEffectClass<TdtpEffect>(false);
    // Frame effect.
    RegisterEffectClass<TdtpFrameEffect>();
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
