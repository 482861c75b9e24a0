#pragma once
// Raster artwork drawn from computed geometry and noise, shared by the asset generator and
// the sample generator: photo-like backgrounds (gradients, soft out-of-focus light, grain)
// and seamless textures. Every picture depends only on its arguments, so a regenerated
// asset folder is byte-identical.

#include <cstdint>
#include <vector>

#include "platform/raster/bitmap32.h"

namespace art {

// A linear colour in 0 … 1 per channel.
struct TRgb {
  float r = 0, g = 0, b = 0;
};

TRgb Hex(uint32_t rgb);
TRgb Lerp(const TRgb& a, const TRgb& b, float t);

// A picture in floating point, turned into an opaque TBitmap32 at the end.
class TImage {
public:
  TImage(int width, int height)
      : m_Width(width), m_Height(height), m_Pixels(size_t(width) * height) {}
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  TRgb& At(int x, int y) { return m_Pixels[size_t(y) * m_Width + x]; }
  const TRgb& At(int x, int y) const { return m_Pixels[size_t(y) * m_Width + x]; }
  dtp::TBitmap32 ToBitmap() const;

private:
  int m_Width, m_Height;
  std::vector<TRgb> m_Pixels;
};

// Value noise in 0 … 1 that repeats every `period` lattice cells in x and y (period 0: no
// repetition), summed over `octaves` with halving amplitude and doubling frequency.
float Noise(float x, float y, uint32_t seed, int period = 0);
float Fractal(float x, float y, uint32_t seed, int octaves, int period = 0);
// A repeatable pseudo-random number in 0 … 1 for an integer pair.
float Hash01(int x, int y, uint32_t seed);

// A colour stop of a gradient.
struct TStop {
  float at;
  TRgb color;
};
TRgb Gradient(const std::vector<TStop>& stops, float t);

// The look of a photo-like background.
struct TPhotoStyle {
  std::vector<TStop> sky;  // along the gradient's direction
  float angle = 90;        // direction of the gradient in degrees, 90: top to bottom
  TRgb light;              // colour of the out-of-focus lights
  int lights = 40;         // how many
  float lightSize = 0.08f; // typical radius as a share of the shorter side
  float grain = 0.02f;     // amplitude of the film grain
  float vignette = 0.25f;  // darkening towards the corners
  uint32_t seed = 1;
};
dtp::TBitmap32 PhotoBackground(int width, int height, const TPhotoStyle& style);

// A landscape at dusk: a sky gradient with a low sun, layered hills and grain; what a
// camera sees, for cards that carry a photo.
dtp::TBitmap32 Landscape(int width, int height, uint32_t seed);

// Seamless textures of `size` × `size` pixels.
dtp::TBitmap32 PaperTexture(int size, TRgb tint, uint32_t seed);
dtp::TBitmap32 LinenTexture(int size, TRgb tint, uint32_t seed);
dtp::TBitmap32 MarbleTexture(int size, TRgb base, TRgb vein, uint32_t seed);
dtp::TBitmap32 WoodTexture(int size, TRgb light, TRgb dark, uint32_t seed);
dtp::TBitmap32 CanvasTexture(int size, TRgb tint, uint32_t seed);
dtp::TBitmap32 WatercolourTexture(int size, TRgb a, TRgb b, uint32_t seed);

} // namespace art
