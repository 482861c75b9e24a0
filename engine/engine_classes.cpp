#include "engine/engine_classes.h"

#include <mutex>

#include "engine/document/page.h"
#include "engine/graphics/effects/alpha_to_color_effect.h"
#include "engine/graphics/effects/color_effects.h"
#include "engine/graphics/effects/effect.h"
#include "engine/graphics/effects/frame_effect.h"
#include "engine/graphics/effects/gradient_effect.h"
#include "engine/graphics/effects/shadow_effect.h"
#include "engine/graphics/effects/texture_effect.h"
#include "engine/graphics/picture/bitmap_shape.h"
#include "engine/graphics/picture/metafile_shape.h"
#include "engine/graphics/vector/box_shapes.h"
#include "engine/graphics/vector/polygon_shape.h"
#include "engine/persistence/resource_thread.h"
#include "engine/shapes/effect_shape.h"
#include "engine/shapes/shape.h"
#include "engine/shapes/text/polygon_text.h"
#include "engine/shapes/text/text_shape.h"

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
    // Straight text drawn by the platform's text output.
    RegisterShapeClass<TdtpTextShape>();
    // Raster pictures.
    RegisterShapeClass<TdtpBitmapShape>();
    RegisterShapeClass<TdtpSnapBitmap>();
    // Single-line texts drawn from glyph outlines.
    RegisterShapeClass<TdtpPolygonText>();
    RegisterShapeClass<TdtpCurvedText>();
    RegisterShapeClass<TdtpWavyText>();
    // Windows metafiles.
    RegisterShapeClass<TdtpExposedMetafile>();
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

void StartEngine() {
  RegisterEngineClasses();
  StartResourceThread();
}

void StopEngine() {
  StopResourceThread();
}

} // namespace dtp
