#pragma once
// The record every render call carries: what kind of device is drawn for, at which
// resolutions, with which resampling kernel.

#include <cstdint>

#include "platform/core/color.h"
#include "platform/core/limits.h"
#include "platform/raster/bitmap32.h"

namespace dtp {

enum TDeviceType : uint8_t { dtScreen, dtPrinter, dtTransparent };

struct TDeviceContext {
  TDeviceType Device = dtScreen;
  TColor32 BackColor = 0; // the page colour with alpha 0
  float ScreenDpm = 0;    // pixels per mm of the bitmap being painted
  float RenderDpm = 0;    // resolution caches are built at
  TStretchFilter Quality = sfLinear;
  bool DropCaches = false;
  bool ExactResolution = false;
  // The largest cache built as one bitmap. A larger one is painted, for each target, only
  // where the target needs it (a shape without bitmap effects) or at the highest resolution
  // that fits (effects work on the whole picture).
  int64_t MaxCachePixels = limits::kMaxPicturePixels;
  // Set (PartWidth > 0) while a part of a larger bitmap is painted: the target holds the
  // larger bitmap's pixels from (PartLeft, PartTop) on, and every transform is made for the
  // larger bitmap (PartWidth × PartHeight) and moved by whole pixels, so the part gets the
  // larger bitmap's pixels.
  int PartLeft = 0, PartTop = 0, PartWidth = 0, PartHeight = 0;
};

} // namespace dtp
