#include "engine/engine_classes.h"

#include <mutex>

#include "engine/model/class_provider.h"

#include "engine/codecs/dib_images.h"
#include "engine/kinds/effects/alpha_to_color_effect.h"
#include "engine/kinds/effects/color_effects.h"
#include "engine/kinds/effects/frame_effect.h"
#include "engine/kinds/effects/gradient_effect.h"
#include "engine/kinds/effects/shadow_effect.h"
#include "engine/kinds/effects/texture_effect.h"
#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/kinds/picture/metafile_shape.h"
#include "engine/kinds/text/polygon_text.h"
#include "engine/kinds/text/text_shape.h"
#include "engine/kinds/vector/box_shapes.h"
#include "engine/kinds/vector/freehand_shape.h"
#include "engine/kinds/vector/line_shape.h"
#include "engine/kinds/vector/polygon_shape.h"
#include "engine/model/effect.h"
#include "engine/model/effect_shape.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "engine/persistence/resource_thread.h"

namespace dtp {

void RegisterEngineClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Shapes, in the order the file format lists them.
    RegisterShapeClass<TdtpShape>();
    RegisterShapeClass<TdtpEffectShape>();
    RegisterShapeClass<TdtpGroupShape>();
    RegisterShapeClass<TdtpPage>();
    // Text blocks.
    RegisterShapeClass<TdtpMemoShape>();
    RegisterShapeClass<TdtpPolygonMemo>();
    // Vector shapes.
    RegisterShapeClass<TdtpPolygonShape>();
    RegisterShapeClass<TdtpEllipseShape>();
    RegisterShapeClass<TdtpRectangleShape>();
    RegisterShapeClass<TdtpRoundRectShape>();
    RegisterShapeClass<TdtpLineShape>();
    RegisterShapeClass<TdtpFreehandShape>();
    // Straight text drawn by the platform's text output.
    RegisterShapeClass<TdtpTextShape>();
    // Raster pictures.
    RegisterShapeClass<TdtpBitmapShape>();
    RegisterShapeClass<TdtpSnapBitmap>();
    // Single-line texts drawn from glyph outlines.
    RegisterShapeClass<TdtpPolygonText>();
    RegisterShapeClass<TdtpCurvedText>();
    RegisterShapeClass<TdtpWavyText>();
    // Windows metafiles; their JPEG and PNG bitmaps read by the engine's codecs.
    RegisterShapeClass<TdtpExposedMetafile>();
    InstallDibImageDecoder();
    RegisterShapeClass<TdtpProjectiveText>();

    // Effects; the plain effect stands in for unknown names and is not offered to users.
    RegisterEffectClass<TdtpEffect>(false);

    // Fill effects; their base, the replacement effect, is not registered.
    RegisterEffectClass<TdtpGradientEffect>();
    RegisterEffectClass<TdtpAlphaToColorEffect>();
    RegisterEffectClass<TdtpTextureEffect>();

    // Shadow and colour effects; the colour table, colour function and gamma classes stay
    // unregistered, so a file naming them reads back plain effects in their slots.
    RegisterEffectClass<TdtpShadowEffect>();
    IdentityColorTable();
    RegisterEffectClass<TdtpBrightContrEffect>();
    RegisterEffectClass<TdtpHSLAdjustEffect>();
    RegisterEffectClass<TdtpSepiaEffect>();

    // The frame effect.
    RegisterEffectClass<TdtpFrameEffect>();
  });
}

namespace {

// Hands the model its classes before main() runs: every program that uses the engine has
// this file linked in (engine/CMakeLists.txt), so a card read by name finds every kind.
[[maybe_unused]] const bool kProviderInstalled = (SetClassProvider(&RegisterEngineClasses), true);

} // namespace

void StartEngine() {
  RegisterEngineClasses();
  StartResourceThread();
}

void StopEngine() {
  StopResourceThread();
}

} // namespace dtp
