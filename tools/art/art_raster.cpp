/*
 * Renders procedural pictures into a floating-point TImage and turns them into a TBitmap32 in one
 * final ToBitmap call. All randomness comes from Hash01, an integer hash of a lattice point and a
 * seed, and the value noise and fractal sums are built on it with an optional lattice period per
 * axis. The textures sample that noise at scales matching its periods, so each tile wraps without
 * a seam. The shared helpers (Screen, Scale, AddGrain, Vignette) leave channels unclamped, and
 * ToBitmap is the one place where values are clamped to 0…1 and rounded.
 */
#include "tools/art/art_raster.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
// Smoothstep: 0 at e0, 1 at e1, eased by 3t² − 2t³. e0 may be larger than e1 for a falling edge:
// Smooth(1, 0.9, d) is 1 for d ≤ 0.9 and 0 at d = 1.
float Smooth(float e0, float e1, float v) {
  const float t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Each xor-shift and each multiply by an odd constant can be undone modulo 2³², so distinct inputs
// stay distinct while every input bit spreads across the word.
uint32_t Mix32(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Maps v into 0 … period − 1 also for negatives, e.g. Wrap(−1, 4) = 3; a period of 0 or less
// returns v unchanged, which means no repetition.
int Wrap(int v, int period) {
  return period > 0 ? ((v % period) + period) % period : v;
}

// Noise with a period of its own on each axis, for grain that runs along one direction.
float NoiseXY(float x, float y, uint32_t seed, int px, int py) {
  // floor, not truncation, so a negative coordinate such as −0.25 lands in cell −1 with fraction
  // 0.75.
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - ix, fy = y - iy;
  // Quintic fade 6t⁵ − 15t⁴ + 10t³: flat in slope and curvature at both cell edges, so no creases
  // show along lattice lines.
  const auto fade = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
  const float u = fade(fx), v = fade(fy);
  // Corners are wrapped before hashing: with px = 4 and x = 3.25 the blend runs from corner 3 to
  // corner 0, so the row repeats every 4 units.
  const auto at = [&](int dx, int dy) {
    return Hash01(Wrap(ix + dx, px), Wrap(iy + dy, py), seed);
  };
  // Bilinear blend of the four corner values, so the result stays within their range and therefore
  // within 0 … 1.
  const float a = at(0, 0) + (at(1, 0) - at(0, 0)) * u;
  const float b = at(0, 1) + (at(1, 1) - at(0, 1)) * u;
  return a + (b - a) * v;
}

// Frequency and both periods double together, so a tile seamless at the first octave stays
// seamless at every later one. Dividing by norm keeps the result in 0 … 1; for 3 octaves norm =
// 0.875. octaves must be at least 1, since norm is the divisor.
float FractalXY(float x, float y, uint32_t seed, int octaves, int px, int py) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * NoiseXY(x, y, seed + 101u * o, px, py);
    norm += amp;
    x *= 2, y *= 2, px *= 2, py *= 2, amp *= 0.5f;
  }
  return sum / norm;
}

// Lightens `c` towards `light` the way light adds on film: never past white.
TRgb Screen(const TRgb& c, const TRgb& light, float k) {
  // k = 0 returns c unchanged; a channel whose light value is 1 reaches exactly 1 at k = 1.
  return {1 - (1 - c.r) * (1 - light.r * k), 1 - (1 - c.g) * (1 - light.g * k),
          1 - (1 - c.b) * (1 - light.b * k)};
}

TRgb Scale(const TRgb& c, float k) {
  return {c.r * k, c.g * k, c.b * k};
}

// Adding two hashes and subtracting 1 gives zero-mean noise in −1 … 1 that peaks at 0, scaled by
// amount. Green gets a little less and blue a little more. Nothing is clamped here; ToBitmap does
// that.
void AddGrain(TImage& img, float amount, uint32_t seed) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const float n = (Hash01(x, y, seed) + Hash01(x, y, seed + 7) - 1) * amount;
      TRgb& c = img.At(x, y);
      c = {c.r + n, c.g + n * 0.9f, c.b + n * 1.1f};
    }
}

// Brightness factor 1 − amount/2 · (dx² + dy²) with dx and dy in about −1 … 1: it is 1 at the
// centre, 1 − amount/2 at an edge midpoint and 1 − amount in a corner.
void Vignette(TImage& img, float amount) {
  const float cx = img.Width() / 2.0f, cy = img.Height() / 2.0f;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const float dx = (x - cx) / cx, dy = (y - cy) / cy;
      img.At(x, y) = Scale(img.At(x, y), 1 - amount * 0.5f * (dx * dx + dy * dy));
    }
}

} // namespace

// Reads 0xRRGGBB; bits above the low 24 are ignored, and a byte of 0xFF becomes 1.
TRgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
}

// t is not clamped; values outside 0 … 1 extrapolate.
TRgb Lerp(const TRgb& a, const TRgb& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

dtp::TBitmap32 TImage::ToBitmap() const {
  dtp::TBitmap32 out(m_Width, m_Height);
  // Clamps, then rounds to the nearest byte: 0.5 becomes lround(127.5) = 128.
  const auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255)); };
  for (int y = 0; y < m_Height; ++y) {
    dtp::TColor32* row = out.ScanLine(y);
    for (int x = 0; x < m_Width; ++x) {
      const TRgb& c = At(x, y);
      // Opaque alpha in the top byte, then red, green and blue.
      row[x] = 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
    }
  }
  return out;
}

// y is mixed first and then combined with x, so (x, y) and (y, x) give different values.
float Hash01(int x, int y, uint32_t seed) {
  const uint32_t h = Mix32(static_cast<uint32_t>(x) * 0x9E3779B1u ^
                           Mix32(static_cast<uint32_t>(y) * 0x85EBCA77u ^ seed));
  // Keeping the top 24 bits and dividing by 2²⁴ gives a value in [0, 1) that a float holds
  // exactly.
  return (h >> 8) / 16777216.0f;
}

float Noise(float x, float y, uint32_t seed, int period) {
  return NoiseXY(x, y, seed, period, period);
}

float Fractal(float x, float y, uint32_t seed, int octaves, int period) {
  return FractalXY(x, y, seed, octaves, period, period);
}

// Needs at least one stop, with positions in ascending order. Outside the first and last stop the
// end colour holds. Between two stops the mix is eased: stops at 0 and 0.45 with t = 0.225 give k
// = 0.5 and a half-way colour. Two stops at the same position never divide by zero, because t lies
// strictly above the earlier one.
TRgb Gradient(const std::vector<TStop>& stops, float t) {
  if (t <= stops.front().at) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i)
    if (t <= stops[i].at) {
      const float k = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
      return Lerp(stops[i - 1].color, stops[i].color, Smooth(0, 1, k));
    }
  return stops.back().color;
}

dtp::TBitmap32 PhotoBackground(int width, int height, const TPhotoStyle& s) {
  TImage img(width, height);
  // With the default 90°, dx ≈ 0 and dy = 1, so the gradient parameter below is simply y / height.
  const float dx = std::cos(s.angle * kPi / 180), dy = std::sin(s.angle * kPi / 180);
  // u·dx + v·dy ranges over ±span/2, so dividing by span and adding 0.5 maps the image onto 0 … 1
  // for any angle.
  const float span = std::abs(dx) + std::abs(dy);
  // Sizes are measured against the shorter side, so lights and wander look the same in portrait
  // and landscape.
  const float unit = static_cast<float>(std::min(width, height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float u = float(x) / width - 0.5f, v = float(y) / height - 0.5f;
      // A slow wander of the gradient so that it reads as light, not as a ramp.
      const float wander = (Fractal(x / unit * 2.5f, y / unit * 2.5f, s.seed, 3) - 0.5f) * 0.18f;
      img.At(x, y) = Gradient(s.sky, Clamp01((u * dx + v * dy) / span + 0.5f + wander));
    }
  // Out-of-focus lights: soft discs with a slightly brighter rim, larger ones fainter.
  for (int i = 0; i < s.lights; ++i) {
    // The second hash argument picks a separate value for position, size, strength and tint of
    // each light.
    const float cx = Hash01(i, 1, s.seed) * width, cy = Hash01(i, 2, s.seed) * height;
    // Radius ranges from 0.4 to 1.6 times lightSize of the shorter side.
    const float r = unit * s.lightSize * (0.4f + 1.2f * Hash01(i, 3, s.seed));
    // The factor lightSize·unit / r equals 1 / (0.4 + 1.2h), so the largest lights get a quarter
    // of the smallest ones' strength.
    const float k = (0.12f + 0.35f * Hash01(i, 4, s.seed)) * (s.lightSize * unit / r) * 0.6f;
    const TRgb tint = Lerp(s.light, Hex(0xFFFFFF), 0.4f * Hash01(i, 5, s.seed));
    // Only the disc's bounding box, widened by 2 pixels and clamped to the image, is visited.
    const int x0 = std::max(0, int(cx - r - 2)), x1 = std::min(width - 1, int(cx + r + 2));
    const int y0 = std::max(0, int(cy - r - 2)), y1 = std::min(height - 1, int(cy + r + 2));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // Distance from the pixel centre, in units of the radius.
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
        if (d >= 1) continue;
        // Full inside d = 0.9, fading to 0 at the edge; the second factor rises from 0.85 near the
        // middle to 1.15 towards the rim.
        const float cover = Smooth(1.0f, 0.9f, d) * (0.85f + 0.3f * Smooth(0.6f, 0.95f, d));
        img.At(x, y) = Screen(img.At(x, y), tint, Clamp01(k * cover));
      }
  }
  // The vignette comes after the lights so they darken too; grain comes last so it stays even to
  // the corners.
  Vignette(img, s.vignette);
  AddGrain(img, s.grain, s.seed + 99);
  return img.ToBitmap();
}

dtp::TBitmap32 Landscape(int width, int height, uint32_t seed) {
  TImage img(width, height);
  const float horizon = 0.58f * height;
  const float sunX = 0.64f * width, sunY = 0.5f * height, sunR = 0.045f * width;
  const std::vector<TStop> sky = {
      {0.0f, Hex(0x2B2F6B)}, {0.45f, Hex(0x8C5A9E)}, {0.8f, Hex(0xF09A7A)}, {1.0f, Hex(0xFFD9A0)}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Below the horizon y / horizon exceeds 1 and clamps to the last stop.
      TRgb c = Gradient(sky, Clamp01(y / horizon));
      // Thin clouds lit from below.
      const float cloud = Smooth(0.55f, 0.8f, Fractal(x / 260.0f, y / 70.0f, seed, 5));
      c = Lerp(c, Hex(0xFFC8B4), cloud * 0.35f * Smooth(0.1f, 0.7f, y / horizon));
      const float d = std::hypot(x - sunX, y - sunY) / sunR;
      // A wide exponential halo plus a disc that is solid inside 0.95 radii and gone at 1.05.
      c = Screen(c, Hex(0xFFE6B0), 0.9f * std::exp(-d * d * 0.08f) + Smooth(1.05f, 0.95f, d));
      img.At(x, y) = c;
    }
  // Ridges from far to near: hazier and lighter far away, darker and rougher near.
  const TRgb far = Hex(0xB07A9A), near = Hex(0x2A1830);
  for (int layer = 0; layer < 4; ++layer) {
    // depth runs 0, 1/3, 2/3, 1 from the farthest ridge to the nearest.
    const float depth = layer / 3.0f;
    const TRgb base = Lerp(far, near, depth);
    // Each nearer ridge sits 0.1 · height lower and swings wider, from 0.08 to 0.2 of the height.
    const float top = horizon - 0.12f * height + layer * 0.1f * height;
    const float amp = (0.08f + 0.04f * layer) * height;
    for (int x = 0; x < width; ++x) {
      // The noise's y argument is fixed per layer, so this is a one-dimensional profile, mapped
      // from 0 … 1 to ±amp around top.
      const float ridge =
          top +
          amp * (Fractal(x / (420.0f - 80 * layer), float(layer) * 3.3f, seed + layer, 5) - 0.5f) *
              2;
      // Starting one row above the ridge lets the partial edge row below blend in.
      for (int y = std::max(0, int(ridge) - 1); y < height; ++y) {
        // Fractional coverage for the row the ridge crosses, full coverage below it.
        const float cover = Clamp01(y + 0.5f - ridge);
        const float shade = 0.9f + 0.2f * Fractal(x / 90.0f, y / 90.0f, seed + 10 + layer, 4);
        // The deeper below the ridge and the nearer the layer, the more the colour moves towards
        // the third colour; the far layer (depth 0) keeps its base colour.
        const TRgb c =
            Scale(Lerp(base, Hex(0x120A14), Clamp01((y - ridge) / height) * depth), shade);
        // Layers are painted in order, so each nearer ridge covers the ones behind it.
        img.At(x, y) = Lerp(img.At(x, y), c, cover);
      }
    }
  }
  Vignette(img, 0.35f);
  AddGrain(img, 0.035f, seed + 5);
  return img.ToBitmap();
}

dtp::TBitmap32 PaperTexture(int size, TRgb tint, uint32_t seed) {
  TImage img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = float(x) / size, v = float(y) / size;
      // Each noise call uses periods equal to its scale factors, so the pattern wraps at u = 1 and
      // v = 1.
      const float cloud = Fractal(u * 4, v * 4, seed, 5, 4);
      const float fibre = FractalXY(u * 32, v * 8, seed + 3, 3, 32, 8);
      // About one pixel in 500 gets a darker speck.
      const float speck = Hash01(x, y, seed + 9) > 0.998f ? -0.08f : 0;
      img.At(x, y) = Scale(tint, 0.95f + 0.07f * cloud + 0.04f * (fibre - 0.5f) + speck);
    }
  AddGrain(img, 0.01f, seed + 1);
  return img.ToBitmap();
}

// Woven threads: `threads` per tile each way, over and under in a checker, each thread of
// its own thickness and with slubs along it.
static dtp::TBitmap32 Weave(int size, TRgb tint, uint32_t seed, int threads, float contrast) {
  TImage img(size, size);
  // threads must be at least 1; the cell size in pixels may be fractional.
  const float cell = float(size) / threads;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int col = int(x / cell), row = int(y / cell);
      const float fx = x / cell - col, fy = y / cell - row;
      // Each row and each column gets its own thickness, 0.8 … 1.1, from a hash of its index.
      const float hw = 0.8f + 0.3f * Hash01(row, 0, seed), vw = 0.8f + 0.3f * Hash01(col, 1, seed);
      // A sine arch across the cell, peaking at the thread's middle; the power 0.6 flattens its
      // top.
      const float across = std::pow(std::sin(fy * kPi), 0.6f) * hw;
      const float along = std::pow(std::sin(fx * kPi), 0.6f) * vw;
      // The thread on top alternates like a checkerboard, and the one beneath is dimmed to 0.8.
      const bool overH = ((col + row) & 1) == 0;
      // Period 16 along the thread matches the scale 16 / size, so slubs wrap at the tile edge.
      // The other coordinate is the integer row or column, so each thread gets its own profile.
      const float slub = NoiseXY(float(x) / size * 16, float(row), seed + 4, 16, 0) * 0.5f +
                         NoiseXY(float(col), float(y) / size * 16, seed + 5, 0, 16) * 0.5f;
      const float t = overH ? std::max(across, along * 0.8f) : std::max(along, across * 0.8f);
      // Brightness ranges from 1 − contrast, between threads, up to about 1.
      img.At(x, y) = Scale(tint, 1 - contrast + contrast * (t * 0.85f + 0.3f * slub));
    }
  AddGrain(img, 0.015f, seed + 2);
  return img.ToBitmap();
}

dtp::TBitmap32 LinenTexture(int size, TRgb tint, uint32_t seed) {
  // Cells of about 4 pixels; CanvasTexture uses 8-pixel cells and more contrast.
  return Weave(size, tint, seed, size / 4, 0.22f);
}

dtp::TBitmap32 CanvasTexture(int size, TRgb tint, uint32_t seed) {
  return Weave(size, tint, seed, size / 8, 0.3f);
}

dtp::TBitmap32 MarbleTexture(int size, TRgb base, TRgb vein, uint32_t seed) {
  TImage img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = float(x) / size, v = float(y) / size;
      // Period 4 at scale 4, so the warp wraps with the tile.
      const float turb = Fractal(u * 4, v * 4, seed, 6, 4);
      // Whole turns along the diagonal keep the veins seamless.
      const float phase = 2 * kPi * (2 * u + v) + 9 * turb;
      // 1 − |sin| peaks where the sine crosses zero; the power 10 narrows those peaks into thin
      // veins.
      const float line = std::pow(1 - std::abs(std::sin(phase)), 10.0f);
      // Three times as many finer veins, made narrower with the power 30 and fainter.
      const float fine = std::pow(1 - std::abs(std::sin(phase * 3 + 5 * turb)), 30.0f) * 0.4f;
      const float cloud = Fractal(u * 8, v * 8, seed + 1, 4, 8);
      const TRgb c = Scale(base, 0.92f + 0.1f * cloud);
      img.At(x, y) = Lerp(c, vein, Clamp01((line + fine) * 0.8f));
    }
  AddGrain(img, 0.008f, seed + 3);
  return img.ToBitmap();
}

dtp::TBitmap32 WoodTexture(int size, TRgb light, TRgb dark, uint32_t seed) {
  TImage img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = float(x) / size, v = float(y) / size;
      // Grain runs along x: the noise is stretched that way and the rings count whole turns
      // across y.
      const float warp = FractalXY(u * 2, v * 8, seed, 5, 2, 8);
      // Nine whole rings across v, plus a wrapped warp, so the rings meet at the tile edge.
      const float rings = 0.5f + 0.5f * std::sin(2 * kPi * (v * 9 + warp * 2.5f));
      const float streak = FractalXY(u * 4, v * 64, seed + 2, 3, 4, 64);
      // Cubing sharpens the dark rings; the streak term shifts t up or down by up to about 0.35.
      const float t = Clamp01(0.6f * std::pow(rings, 3.0f) + 0.5f * (streak - 0.3f));
      img.At(x, y) = Lerp(light, dark, t);
    }
  AddGrain(img, 0.01f, seed + 4);
  return img.ToBitmap();
}

dtp::TBitmap32 WatercolourTexture(int size, TRgb a, TRgb b, uint32_t seed) {
  TImage img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = float(x) / size, v = float(y) / size;
      const float t = Fractal(u * 3, v * 3, seed, 6, 3);
      // Pigment gathers at the edges of a wash: darker rims where the mix crosses levels.
      const float rim = std::pow(1 - std::abs(std::sin(t * 5 * kPi)), 12.0f) * 0.12f;
      const float paper = Fractal(u * 32, v * 32, seed + 7, 2, 32);
      // Colour a or b is mixed into white by only 0.35 … 0.65, so the wash stays pale.
      const TRgb c = Lerp(Hex(0xFFFFFF), Lerp(a, b, Smooth(0.3f, 0.7f, t)), 0.35f + 0.3f * t);
      img.At(x, y) = Scale(c, 1 - rim + 0.04f * (paper - 0.5f));
    }
  return img.ToBitmap();
}

} // namespace art
