#pragma once
// The render recursion over the shape tree. A shape that is turned, translucent, mirrored,
// flipped or carries effects renders into its own cache at the render resolution, and the
// cache is resampled into the target; all other shapes paint straight into the target. A
// cache beyond TDeviceContext::MaxCachePixels is painted, for each target, only where the
// target shows it (same pixels as the whole cache), or, with bitmap effects, built whole at
// the highest resolution that fits.
//
// The caches are kept between renders, within a budget (SetCacheBudget): before
// a new cache is built, the caches of shapes already composed into their targets are
// released, least recently used first, until the new one fits; they are built again when
// next needed.
//
// Threads: a document is drawn by one thread at a time; several documents may be drawn at
// once. The budget and the counters are the process's and safe from any thread (guarded by
// the ledger's lock), but making room releases only caches of the document being drawn
// (for a shape outside any document, of its own tree): a cache of another document may be
// in use on another thread. A document with nothing left to release builds its cache
// anyway, so the budget may be overstepped by what the documents drawn at once build.

#include <cstdint>

#include "engine/model/device_context.h"
#include "platform/core/geometry.h"
#include "platform/raster/bitmap32.h"

namespace dtp {

class TdtpShape;

// Cache pixels around the shape's origin at resolution d: the bitmap is (L + R) × (T + B)
// and the shape's origin lies on pixel (L, T).
struct TCacheGeometry {
  int L = 0, T = 0, R = 0, B = 0;
};
TCacheGeometry CacheGeometry(const TdtpShape& shape, float dpm);

// Draws the shape and its subtree into `target`, whose full extent covers `area`: a
// rectangle of the parent's frame, or of the shape's own frame when `isRoot` is set.
void DrawShape(TdtpShape& shape, TBitmap32& target, const TFloatRect& area, bool isRoot,
               const TDeviceContext& context);
void DrawCached(TdtpShape& shape, TBitmap32& target, const TFloatRect& area, bool isRoot,
                const TDeviceContext& context);
// Paints the shape and its children into a bitmap covering `rect` of the shape's frame.
void PaintInto(TdtpShape& shape, TBitmap32& bitmap, const TFloatRect& rect,
               const TDeviceContext& context);

// Pixel bytes of the shape caches held now and the most held at one time since the reset.
struct TCacheCounters {
  int64_t Live = 0;
  int64_t Peak = 0;
};
TCacheCounters CacheCounters();
void ResetCachePeak();
// Bytes all shape caches of the process may hold together: limits::kMaxCacheBytes unless the
// host sets another value (0 or less restores it).
int64_t CacheBudget();
void SetCacheBudget(int64_t bytes);
// The shape dropped its cache or goes away: its bytes leave the count.
void ForgetCache(const TdtpShape& shape);

} // namespace dtp
