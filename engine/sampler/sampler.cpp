/*
 * Maps target pixels back into the source and mixes the samples for them. TdtpSampler keeps the
 * caller's transform and an owned, inverted copy taken when the transform is set. TdtpMapSampler's
 * SampleRun and Draw pass each row run through Sample, where PlanRun places every sub-sample in
 * 1/256 source pixel and the reference or optimised path then reads them; the optimised path also
 * reports the span that touches the source. An affine inverse gives a run of per-sub-sample starts
 * plus one shared step table; any other gives explicit positions. Scratch vectors are members
 * reused between calls, and only Draw sets the whole-run fields, clearing them again on exit.
 */
#include "engine/sampler/sampler.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/sampler/sampler_kernels.h"
#include "platform/core/errors.h"
#include "platform/core/numeric.h"
#include "platform/raster/blend.h"

namespace dtp {

using sampler::kPositionLimit;
using sampler::TKernelTable;
using sampler::TSampleSource;

namespace {

TSampleSource SourceOf(const TBitmap32& b) {
  return {b.Bits(), b.Width(), b.Height(), b.OuterColor};
}

// nint(v) kept within ±2 · kPositionLimit; NaN counts as far outside. Positions that far
// out lie outside every source, so the clamp changes no pixel.
int32_t SaturatedNint(double v) {
  constexpr double kMax = 2.0 * kPositionLimit;
  // NaN fails v == v and maps to +2 · kPositionLimit, outside every source.
  if (!(v == v)) return static_cast<int32_t>(kMax);
  return static_cast<int32_t>(Round(std::clamp(v, -kMax, kMax)));
}

// Used for explicit per-pixel positions, which are not range-tested the way stepped runs are.
int32_t Clamped(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, -kPositionLimit, kPositionLimit));
}

TFloatPoint Apply(const TdtpTransform& t, double x, double y) {
  TFloatPoint p;
  t.Transform({static_cast<float>(x), static_cast<float>(y)}, p);
  return p;
}

// [first, last) of the indices i with lo < base + steps[i] < hi, for monotone steps.
void InsideSpan(const int32_t* steps, int32_t count, int32_t base, int32_t lo, int32_t hi,
                int32_t& first, int32_t& last) {
  const int32_t* end = steps + count;
  const int32_t l = lo - base, h = hi - base;
  // Steps are monotone, so comparing the ends decides the direction; count must be at least 1. The
  // bounds are strict, so a position equal to lo or hi is outside. Example: steps {0, 256, 512,
  // 768}, base −300, lo 0, hi 512 give l = 300 and h = 812, so first = 2 and last = 4, positions
  // 212 and 468.
  if (steps[count - 1] >= steps[0]) {
    first = static_cast<int32_t>(std::upper_bound(steps, end, l) - steps);
    last = static_cast<int32_t>(std::lower_bound(steps, end, h) - steps);
  } else {
    // For falling steps, first is the first step below h and last the first step at or below l.
    first = static_cast<int32_t>(
        std::partition_point(steps, end, [h](int32_t s) { return s >= h; }) - steps);
    last = static_cast<int32_t>(std::partition_point(steps, end, [l](int32_t s) { return s > l; }) -
                                steps);
  }
  // An empty span comes out as first == last.
  if (last < first) last = first;
}

bool IsSingular(const TdtpTransform& t) {
  const auto* a = dynamic_cast<const TdtpAffineTransform*>(&t);
  // Only the affine class is tested; any other transform is never treated as singular here.
  if (!a) return false;
  const TAffineMatrix& m = a->Matrix();
  const double det = m.m00 * m.m11 - m.m01 * m.m10;
  return det == 0 || !std::isfinite(det);
}

} // namespace

int32_t StepAt(int32_t total, int32_t n, int32_t k) {
  if (n <= 0) return 0;
  // The same floored division as SpreadSteps, in 64 bits so that k · r cannot overflow. The two
  // must agree, since a piece of a run built with StepAt has to match the whole run built with
  // SpreadSteps. Example: total −5, n 2 give q −3 and r 1, so k = 1 gives −3 = floor(−2.5) and k =
  // 2 gives −5.
  int64_t q = total / n, r = total % n;
  if (r < 0) {
    q -= 1;
    r += n;
  }
  return static_cast<int32_t>(k * q + k * r / n);
}

void SpreadSteps(int32_t total, int32_t n, int32_t* steps) {
  steps[0] = 0;
  if (n <= 0) return;
  // Floored quotient and remainder (0 <= r < n), so that negative totals round toward −∞.
  int32_t q = total / n, r = total % n;
  if (r < 0) {
    q -= 1;
    r += n;
  }
  // value grows by q each step, and acc carries the remainder, adding 1 whenever it reaches n;
  // steps needs n + 1 entries. Example: total 5, n 2 give q 2 and r 1, so steps = {0, 2, 5}.
  int32_t value = 0, acc = 0;
  for (int32_t k = 1; k <= n; ++k) {
    value += q;
    acc += r;
    if (acc >= n) {
      acc -= n;
      value += 1;
    }
    steps[k] = value;
  }
}

const uint8_t* SamplerGammaTable() {
  return sampler::GammaTable();
}

TColor32 InterpolatedRead(const TBitmap32& source, int32_t x, int32_t y) {
  return sampler::ReadAt(SourceOf(source), x, y);
}

// --- TdtpSampler -----------------------------------------------------------------------

TdtpSampler::~TdtpSampler() = default;

void TdtpSampler::SetTransform(TdtpTransform* transform) {
  m_Transform = transform;
  // The old inverse is dropped before the copy is made. If making it raises, the sampler keeps the
  // new transform without an inverse, and then SampleRun gives zeros and Draw draws nothing until
  // SetTransform succeeds.
  m_Inverse.reset();
  if (!transform) return;
  std::unique_ptr<TdtpTransform> inverse = NewTransformLike(*transform);
  inverse->Assign(*transform);
  inverse->Invert();
  m_Inverse = std::move(inverse);
}

std::unique_ptr<TdtpTransform> TdtpSampler::NewTransformLike(const TdtpTransform& t) const {
  // typeid compares the exact class, so even a class derived from TdtpAffineTransform raises
  // unless a derived sampler overrides this.
  if (typeid(t) == typeid(TdtpAffineTransform)) return std::make_unique<TdtpAffineTransform>();
  throw EDtpError("The sampler cannot copy this kind of transform");
}

// --- TdtpMapSampler --------------------------------------------------------------------

// Where the samples of one run lie. Stepped: sub-sample k of pixel i is at
// (StartX[k] + StepX[i], StartY[k] + StepY[i]); otherwise at (PosX[k·count + i], PosY[…]).
struct TdtpMapSampler::TRunPlan {
  bool Stepped = false;
  int SubSamples = 1;
};

TdtpMapSampler::TdtpMapSampler() {
  // m_SubSamples starts at 0, so this first call never takes the early return and sets up a 2 × 2
  // grid.
  SetOversampling(2);
}

void TdtpMapSampler::SetOversampling(int n) {
  const int64_t s = int64_t(n) * n;
  if (s == m_SubSamples) return;
  if (n < 1 || n > 6) throw EDtpError("Illegal oversampling value");
  m_SubSamples = static_cast<int>(s);
  if (n == 1) return;
  m_SubSampleOffsets.clear();
  // Offsets are cell centres relative to the pixel centre; n = 2 gives −0.25 and 0.25 on each
  // axis. At n = 1 the return above leaves the old offsets in place, but PlanRun then uses kCentre
  // and never reads them.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      m_SubSampleOffsets.push_back(
          {static_cast<float>((i + 0.5) / n - 0.5), static_cast<float>((j + 0.5) / n - 0.5)});
}

void TdtpMapSampler::PlanRun(int32_t x, int32_t y, int32_t count, TRunPlan& plan) {
  const TdtpTransform& inv = *m_Inverse;
  const int s = m_SubSamples;
  static constexpr TFloatPoint kCentre{};
  const TFloatPoint* offsets = s == 1 ? &kCentre : m_SubSampleOffsets.data();
  plan.SubSamples = s;
  // The start vectors only grow, and only indices below s are written or read.
  m_StartX.resize(std::max<size_t>(m_StartX.size(), static_cast<size_t>(s)));
  m_StartY.resize(m_StartX.size());

  // The pixel centre in the larger target's coordinates, which is where the transform maps.
  const double cx = double(x) + m_TargetOriginX + 0.5, cy = double(y) + m_TargetOriginY + 0.5;
  plan.Stepped = false;
  if (inv.IsAffine()) {
    // Steps along the run come from the pixel centres, once for every sub-sample. A run that
    // is a piece of a longer one (see Draw) takes that run's steps, so its pixels sample as
    // they would there.
    const bool piece = m_WholeRunCount > 0;
    // first is this piece's index inside the whole run, and whole is that run's length. wx is the
    // whole run's first pixel centre, from which every sub-sample start is taken.
    const int32_t first = piece ? x - m_WholeRunStart : 0;
    const int32_t whole = piece ? m_WholeRunCount : count;
    const double wx = piece ? double(m_WholeRunStart) + m_TargetOriginX + 0.5 : cx;
    const size_t need = static_cast<size_t>(count);
    if (m_StepX.size() < need) m_StepX.resize(need);
    if (m_StepY.size() < need) m_StepY.resize(need);
    int32_t totalX = 0, totalY = 0, skipX = 0, skipY = 0;
    if (whole > 1) {
      const TFloatPoint p0 = Apply(inv, wx, cy);
      const TFloatPoint p1 = Apply(inv, wx + whole - 1, cy);
      // The displacement across the whole run in 1/256 source pixel, taken from its end pixel
      // centres. An affine map moves every sub-sample by the same amount per pixel, so one step
      // table serves all s of them.
      const int32_t allX = SaturatedNint((double(p1.X) - double(p0.X)) * 256.0);
      const int32_t allY = SaturatedNint((double(p1.Y) - double(p0.Y)) * 256.0);
      // The piece's steps are the whole run's steps from index first on, shifted to start at 0,
      // with that shift added to the starts. Example: a whole run of 10 pixels with allX 900 steps
      // by 100. A piece of 4 pixels at first 3 gets skipX 300 and steps {0, 100, 200, 300}, so it
      // samples exactly the whole run's pixels 3 to 6.
      if (piece) {
        skipX = StepAt(allX, whole - 1, first);
        skipY = StepAt(allY, whole - 1, first);
        for (int32_t i = 0; i < count; ++i) {
          m_StepX[size_t(i)] = StepAt(allX, whole - 1, first + i) - skipX;
          m_StepY[size_t(i)] = StepAt(allY, whole - 1, first + i) - skipY;
        }
        totalX = m_StepX[size_t(count - 1)];
        totalY = m_StepY[size_t(count - 1)];
      } else {
        totalX = allX;
        totalY = allY;
        SpreadSteps(totalX, count - 1, m_StepX.data());
        SpreadSteps(totalY, count - 1, m_StepY.data());
      }
    } else {
      m_StepX[0] = m_StepY[0] = 0;
    }
    plan.Stepped = true;
    for (int k = 0; k < s; ++k) {
      const TFloatPoint p = Apply(inv, wx + offsets[k].X, cy + offsets[k].Y);
      // The source origin is taken off after rounding, so a source part shifts by exactly whole
      // pixels.
      const int64_t sx = int64_t(SaturatedNint(double(p.X) * 256.0)) - m_OriginX + skipX;
      const int64_t sy = int64_t(SaturatedNint(double(p.Y) * 256.0)) - m_OriginY + skipY;
      m_StartX[k] = static_cast<int32_t>(sx);
      m_StartY[k] = static_cast<int32_t>(sy);
      // A run that reaches beyond the 32-bit position range (only under absurd scales)
      // is sampled pixel by pixel instead, so that no sum can overflow.
      if (std::abs(sx) > kPositionLimit || std::abs(sy) > kPositionLimit ||
          std::abs(sx + totalX) > kPositionLimit || std::abs(sy + totalY) > kPositionLimit)
        plan.Stepped = false;
    }
  }
  // Non-affine inverses, and stepped runs that failed the range test, get one explicit position
  // per sub-sample and pixel, stored sub-sample by sub-sample at k · count + i.
  if (!plan.Stepped) {
    const size_t need = static_cast<size_t>(count) * static_cast<size_t>(s);
    if (m_PosX.size() < need) m_PosX.resize(need);
    if (m_PosY.size() < need) m_PosY.resize(need);
    for (int k = 0; k < s; ++k)
      for (int32_t i = 0; i < count; ++i) {
        const TFloatPoint p = Apply(inv, cx + offsets[k].X + i, cy + offsets[k].Y);
        m_PosX[size_t(k) * count + i] =
            Clamped(int64_t(SaturatedNint(double(p.X) * 256.0)) - m_OriginX);
        m_PosY[size_t(k) * count + i] =
            Clamped(int64_t(SaturatedNint(double(p.Y) * 256.0)) - m_OriginY);
      }
  }
}

void TdtpMapSampler::SampleReference(const TBitmap32& source, const TRunPlan& plan, int32_t count) {
  const int s = plan.SubSamples;
  auto read = [&](int k, int32_t i) {
    if (plan.Stepped)
      return InterpolatedRead(source, m_StartX[k] + m_StepX[i], m_StartY[k] + m_StepY[i]);
    return InterpolatedRead(source, m_PosX[size_t(k) * count + i], m_PosY[size_t(k) * count + i]);
  };
  if (s == 1) {
    for (int32_t i = 0; i < count; ++i) m_RunBuffer[i] = read(0, i);
    return;
  }
  const size_t need = static_cast<size_t>(count) * static_cast<size_t>(s);
  if (m_SubSampleBuffer.size() < need) m_SubSampleBuffer.resize(need);
  // The sub-samples of one pixel are stored together at i · s + k, so each group is averaged
  // below.
  for (int k = 0; k < s; ++k)
    for (int32_t i = 0; i < count; ++i) m_SubSampleBuffer[size_t(i) * s + k] = read(k, i);
  for (int32_t i = 0; i < count; ++i) {
    const TColor32* group = &m_SubSampleBuffer[size_t(i) * s];
    TColor32 pixel = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
      uint32_t sum = 0;
      // Each channel is summed over the sub-samples and divided with truncation: s = 4 with values
      // 10, 10, 10, 11 gives 41 / 4 = 10.
      for (int k = 0; k < s; ++k) sum += (group[k] >> shift) & 0xFF;
      pixel |= (sum / static_cast<uint32_t>(s)) << shift;
    }
    m_RunBuffer[i] = pixel;
  }
}

void TdtpMapSampler::SampleOptimised(const TKernelTable& kernels, const TBitmap32& source,
                                     const TRunPlan& plan, int32_t count, int32_t& first,
                                     int32_t& last) {
  const TSampleSource src = SourceOf(source);
  const int s = plan.SubSamples;
  TColor32* run = m_RunBuffer.data();

  // Explicit positions are passed with base 0, so the positions themselves serve as offsets, and
  // no span is skipped.
  if (!plan.Stepped) {
    first = 0;
    last = count;
    if (s == 1) {
      kernels.ReadRun(src, 0, 0, m_PosX.data(), m_PosY.data(), count, run);
      return;
    }
    // Four uint16 sums per pixel, one per channel; 36 sub-samples of 255 sum to 9180, which fits.
    if (m_Sums.size() < size_t(count) * 4) m_Sums.resize(size_t(count) * 4);
    std::fill_n(m_Sums.data(), size_t(count) * 4, uint16_t(0));
    for (int k = 0; k < s; ++k)
      kernels.AccumulateRun(src, 0, 0, m_PosX.data() + size_t(k) * count,
                            m_PosY.data() + size_t(k) * count, count, m_Sums.data());
    kernels.AverageRun(m_Sums.data(), count, s, run);
    return;
  }

  // Pixels none of whose sub-samples falls inside the source are exactly the outer colour
  // (the average of s equal values is that value); only the hull of the others is read.
  const int32_t limX = (source.Width() - 1) * 256, limY = (source.Height() - 1) * 256;
  // A source 1 pixel wide or high gives a limit of 0 and therefore no span, so the whole run
  // becomes outer colour.
  first = count;
  last = 0;
  for (int k = 0; k < s; ++k) {
    int32_t fx, lx, fy, ly;
    InsideSpan(m_StepX.data(), count, m_StartX[k], 0, limX, fx, lx);
    InsideSpan(m_StepY.data(), count, m_StartY[k], 0, limY, fy, ly);
    // A sub-sample is inside only where both its x and y are. The spans of all sub-samples are
    // joined into one hull, and any gap between them is read anyway.
    const int32_t f = std::max(fx, fy), l = std::min(lx, ly);
    if (f < l) {
      first = std::min(first, f);
      last = std::max(last, l);
    }
  }
  // No sub-sample reaches the source, so the caller fills the whole run with outer colour.
  if (first >= last) {
    first = last = 0;
    return;
  }
  const int32_t n = last - first;
  const int32_t* dx = m_StepX.data() + first;
  const int32_t* dy = m_StepY.data() + first;
  if (s == 1) {
    kernels.ReadRun(src, m_StartX[0], m_StartY[0], dx, dy, n, run + first);
    return;
  }
  if (m_Sums.size() < size_t(n) * 4) m_Sums.resize(size_t(n) * 4);
  std::fill_n(m_Sums.data(), size_t(n) * 4, uint16_t(0));
  for (int k = 0; k < s; ++k)
    kernels.AccumulateRun(src, m_StartX[k], m_StartY[k], dx, dy, n, m_Sums.data());
  kernels.AverageRun(m_Sums.data(), n, s, run + first);
}

void TdtpMapSampler::Sample(const TKernelTable& kernels, const TBitmap32& source, int32_t x,
                            int32_t y, int32_t count, int32_t& first, int32_t& last) {
  TRunPlan plan;
  PlanRun(x, y, count, plan);
  // The reference path always fills the whole run.
  if (kernels.StepByStep) {
    SampleReference(source, plan, count);
    first = 0;
    last = count;
  } else {
    SampleOptimised(kernels, source, plan, count, first, last);
  }
}

const TColor32* TdtpMapSampler::SampleRun(int32_t x, int32_t y, int32_t count) {
  // A non-positive count returns the buffer unchanged.
  if (count <= 0) return m_RunBuffer.data();
  if (m_RunBuffer.size() < size_t(count)) m_RunBuffer.resize(size_t(count));
  // A singular inverse also gives zeros.
  if (!m_SourceMap || !m_Inverse || IsSingular(*m_Inverse)) {
    std::fill_n(m_RunBuffer.data(), count, TColor32(0));
    return m_RunBuffer.data();
  }
  int32_t first, last;
  Sample(sampler::SamplerKernels().Active(), *m_SourceMap, x, y, count, first, last);
  // The optimised path leaves pixels outside [first, last) unwritten; after the reference path
  // these fills are empty.
  std::fill(m_RunBuffer.begin(), m_RunBuffer.begin() + first, m_SourceMap->OuterColor);
  std::fill(m_RunBuffer.begin() + last, m_RunBuffer.begin() + count, m_SourceMap->OuterColor);
  return m_RunBuffer.data();
}

void TdtpMapSampler::Draw(const TFloatRect& r) {
  if (!m_TargetMap || !m_SourceMap || !m_Transform || !m_Inverse) return;
  TBitmap32& target = *m_TargetMap;
  if (target.Empty()) return;
  // A transform that collapses the picture has no inverse to sample through.
  if (IsSingular(*m_Transform)) return;

  TFloatPoint corners[4] = {
      {r.Left, r.Top}, {r.Left, r.Bottom}, {r.Right, r.Bottom}, {r.Right, r.Top}};
  m_Transform->TransformPoints(corners, 4);
  // The box of the transformed corners bounds the target pixels to visit; a non-finite corner
  // draws nothing.
  double minX = corners[0].X, maxX = minX, minY = corners[0].Y, maxY = minY;
  for (const TFloatPoint& c : corners) {
    if (!std::isfinite(c.X) || !std::isfinite(c.Y)) return;
    minX = std::min(minX, double(c.X));
    maxX = std::max(maxX, double(c.X));
    minY = std::min(minY, double(c.Y));
    maxY = std::max(maxY, double(c.Y));
  }
  // In a part of a larger target, a row's run is the one the larger target would sample;
  // only its piece inside the part is sampled.
  const bool part = m_TargetFrameWidth > 0;
  // The box is clipped in the larger picture first, then to the target. Example: a frame 1000
  // wide, target origin x 300, a target 200 wide and a box from 250.4 to 620.7 give runLeft 250,
  // runRight 621, left 0 and right 199. The whole run starts at target x −50 and has 372 pixels,
  // so PlanRun places the piece at x 0 at first = 50.
  const double frameRight = part ? m_TargetFrameWidth - 1.0 : target.Width() - 1.0;
  const double runLeft = std::max(std::floor(minX), 0.0);
  const double runRight = std::min(std::ceil(maxX), frameRight);
  const double left = std::max(runLeft - m_TargetOriginX, 0.0);
  const double right = std::min(runRight - m_TargetOriginX, target.Width() - 1.0);
  const double top = std::max(std::floor(minY) - m_TargetOriginY, 0.0);
  const double bottom = std::min(std::ceil(maxY) - m_TargetOriginY, target.Height() - 1.0);
  if (right < left || bottom < top) return;
  // Clears m_WholeRunCount on every way out, including a raise, so a later SampleRun plans its
  // runs on their own.
  struct TPieceReset {
    TdtpMapSampler& s;
    ~TPieceReset() { s.m_WholeRunCount = 0; }
  } pieceReset{*this};
  if (part) {
    m_WholeRunStart = static_cast<int32_t>(runLeft - m_TargetOriginX);
    m_WholeRunCount = static_cast<int32_t>(runRight - runLeft) + 1;
  }

  const uint8_t master = m_SourceMap->MasterAlpha;
  // At master alpha 0 nothing is visible.
  if (master == 0) return;

  // Reading the bitmap being written would sample rows already blended.
  TBitmap32 copy;
  const TBitmap32* source = m_SourceMap;
  if (source == &target) {
    // This snapshot is taken before any row is written, so every row reads unblended pixels.
    copy = target;
    source = &copy;
  }

  const int32_t x0 = static_cast<int32_t>(left), y0 = static_cast<int32_t>(top);
  const int32_t count = static_cast<int32_t>(right) - x0 + 1;
  if (m_RunBuffer.size() < size_t(count)) m_RunBuffer.resize(size_t(count));
  const TColor32 outer = source->OuterColor;
  const TKernelTable& kernels = sampler::SamplerKernels().Active();
  const bool reference = kernels.StepByStep;
  // Outer-colour pixels that the blend leaves unchanged need not be blended at all.
  const bool outerVisible = (outer >> 24) * master / 255 != 0;

  // Every row uses the same x0 and count; only y changes.
  for (int32_t y = y0; y <= static_cast<int32_t>(bottom); ++y) {
    int32_t first, last;
    Sample(kernels, *source, x0, y, count, first, last);
    TColor32* row = target.ScanLine(y) + x0;
    if (reference) {
      // The reference path blends every pixel of the run, outer colour included.
      BlendLine(m_RunBuffer.data(), row, size_t(count), master, cmBlend);
      continue;
    }
    // When the outer colour shows, the unsampled ends are filled with it and the whole run is
    // blended; otherwise only [first, last), which may be empty, is blended. For example, outer
    // alpha 1 with master 200 gives 200 / 255 = 0, so the ends are skipped.
    if (outerVisible) {
      std::fill(m_RunBuffer.begin(), m_RunBuffer.begin() + first, outer);
      std::fill(m_RunBuffer.begin() + last, m_RunBuffer.begin() + count, outer);
      first = 0;
      last = count;
    }
    if (first < last)
      kernels.BlendRun(m_RunBuffer.data() + first, row + first, last - first, master);
  }
}

} // namespace dtp
