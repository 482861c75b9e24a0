#include "engine/model/render.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "engine/model/bitmap_utils.h"
#include "engine/model/shape.h"
#include "engine/sampler/sampler.h"
#include "engine/sampler/transform.h"
#include "platform/canvas/canvas.h"
#include "platform/core/limits.h"
#include "platform/core/phase_timer.h"
#include "platform/host/host.h"

namespace dtp {

namespace {

// The caches the render recursion built. A cache under construction counts but is not in
// an order list: only caches already composed into their targets may be released.
//
// Safe from any thread: guarded by its own lock. A document is drawn by one thread at a
// time, and several documents may be drawn at once, so the caches a render releases to make
// room are always its own document's (a shape outside any document counts with the tree it
// hangs in): another thread's document may be composing any of its caches right now. The
// budget and the count of live bytes are the process's.
class TCacheLedger {
public:
  // Never destroyed: shapes that outlive static destruction still forget their caches.
  static TCacheLedger& Instance() {
    static TCacheLedger* ledger = new TCacheLedger;
    return *ledger;
  }

  // Releases composed caches of the shape's own document, least recently used first, until
  // `bytes` more fit the budget or the document has none left to give.
  void MakeRoom(const TdtpShape& shape, int64_t bytes, int64_t budget) {
    const void* owner = Owner(shape);
    for (;;) {
      TdtpShape* oldest = nullptr;
      {
        std::lock_guard lock(m_Lock);
        if (m_Live + bytes <= budget) return;
        const auto order = m_Orders.find(owner);
        if (order == m_Orders.end() || order->second.empty()) return;
        oldest = order->second.front();
      }
      oldest->FreeCache(); // forgets it
      std::lock_guard lock(m_Lock);
      // A shape whose FreeCache keeps its cache is not asked again.
      const auto order = m_Orders.find(owner);
      if (order != m_Orders.end() && !order->second.empty() && order->second.front() == oldest)
        Forget(*oldest);
    }
  }
  // The shape builds a cache of `bytes`.
  void Building(const TdtpShape& shape, int64_t bytes) {
    std::lock_guard lock(m_Lock);
    Forget(shape);
    m_Entries[&shape] = {bytes, Owner(shape), std::nullopt};
    m_Live += bytes;
    m_Peak = std::max(m_Peak, m_Live);
  }
  // The shape's cache was composed into its target: it is its document's most recently used.
  void Composed(TdtpShape& shape) {
    std::lock_guard lock(m_Lock);
    const auto it = m_Entries.find(&shape);
    if (it == m_Entries.end()) return;
    Unlist(it->second);
    it->second.Owner = Owner(shape);
    auto& order = m_Orders[it->second.Owner];
    it->second.At = order.insert(order.end(), &shape);
  }
  void Forget(const TdtpShape& shape) {
    std::lock_guard lock(m_Lock);
    const auto it = m_Entries.find(&shape);
    if (it == m_Entries.end()) return;
    Unlist(it->second);
    m_Live -= it->second.Bytes;
    m_Entries.erase(it);
  }
  int64_t Budget() const { return m_Budget.load(); }
  void SetBudget(int64_t bytes) { m_Budget = bytes > 0 ? bytes : limits::kMaxCacheBytes; }
  TCacheCounters Counters() {
    std::lock_guard lock(m_Lock);
    return {m_Live, m_Peak};
  }
  void ResetPeak() {
    std::lock_guard lock(m_Lock);
    m_Peak = m_Live;
  }

private:
  using TOrder = std::list<TdtpShape*>; // composed caches, least recently used first
  struct TEntry {
    int64_t Bytes = 0;
    const void* Owner = nullptr;        // the key of the order list it is in
    std::optional<TOrder::iterator> At; // none while the cache is being built
  };

  // The document the shape belongs to, else the root of its tree.
  static const void* Owner(const TdtpShape& shape) {
    if (const TdtpDocument* doc = shape.Document()) return doc;
    const TdtpShape* root = &shape;
    while (root->Parent()) root = root->Parent();
    return root;
  }
  void Unlist(TEntry& entry) {
    if (!entry.At) return;
    const auto order = m_Orders.find(entry.Owner);
    order->second.erase(*entry.At);
    if (order->second.empty()) m_Orders.erase(order);
    entry.At.reset();
  }

  std::recursive_mutex m_Lock;
  std::unordered_map<const void*, TOrder> m_Orders; // per document
  std::unordered_map<const TdtpShape*, TEntry> m_Entries;
  int64_t m_Live = 0;
  int64_t m_Peak = 0;
  std::atomic<int64_t> m_Budget{limits::kMaxCacheBytes};
};

// Touching counts as overlapping. A rectangle with a NaN or infinite edge meets nothing: a
// shape whose size a card gave as such has nothing that could be drawn or cached.
bool Overlap(const TFloatRect& a, const TFloatRect& b) {
  const auto finite = [](const TFloatRect& r) {
    return std::isfinite(r.Left) && std::isfinite(r.Top) && std::isfinite(r.Right) &&
           std::isfinite(r.Bottom);
  };
  if (!finite(a) || !finite(b)) return false;
  const float l = std::max(a.Left, b.Left), r = std::min(a.Right, b.Right);
  const float t = std::max(a.Top, b.Top), bt = std::min(a.Bottom, b.Bottom);
  return l <= r && t <= bt;
}

// Paints the shape through `t` (its frame to the bitmap's pixels) and its children over
// `rect`, the part of its frame the bitmap covers.
void PaintWith(TdtpShape& shape, TBitmap32& bitmap, const TdtpAffineTransform& t,
               const TFloatRect& rect, const TDeviceContext& context) {
  bitmap.CombineMode = cmMerge;
  bitmap.DrawMode = dmBlend;
  bitmap.StretchFilter = context.Quality;
  shape.SetDeviceTransform(t.Matrix());
  {
    TScopedPhase phase(phPaint);
    shape.Paint(bitmap, context);
  }
  if (shape.UsesCanvas()) {
    TScopedPhase phase(phPaint);
    // Canvas drawing writes alpha 0; inverting around it makes touched pixels opaque and
    // gives the untouched ones their alpha back.
    InvertAlpha(bitmap);
    {
      TCanvas canvas(bitmap);
      shape.PaintCanvas(canvas, context);
    }
    InvertAlpha(bitmap);
  }
  for (int i = 0; i < shape.ShapeCount(); ++i) {
    TdtpShape* child = shape.Shapes(i);
    if (child && child->Visible()) DrawShape(*child, bitmap, rect, false, context);
  }
  // Children overwrote the device transform while they painted.
  shape.SetDeviceTransform(t.Matrix());
  shape.AfterPaint(bitmap, context);
}

// Beyond any side CacheGeometry reports faithfully.
constexpr int kClampedSide = int(limits::kMaxPictureSide) + 1;

bool FitsOneBitmap(const TCacheGeometry& g, int64_t maxPixels) {
  const int64_t w = int64_t(g.L) + g.R, h = int64_t(g.T) + g.B;
  return w <= limits::kMaxPictureSide && h <= limits::kMaxPictureSide && w * h <= maxPixels;
}

bool Faithful(const TCacheGeometry& g) {
  for (int v : {g.L, g.T, g.R, g.B})
    if (v >= kClampedSide || v <= -kClampedSide) return false;
  return true;
}

// The resolution a whole cache is built at: the one asked for, or the highest below it
// whose cache fits one bitmap.
float WholeCacheDpm(const TdtpShape& shape, float d, int64_t maxPixels) {
  for (int i = 0; i < 64 && d > 0; ++i) {
    const TCacheGeometry g = CacheGeometry(shape, d);
    if (FitsOneBitmap(g, maxPixels)) return d;
    // Sides scale with the resolution; the rounding of the margins may need a step more.
    const double w = std::max(1.0, double(int64_t(g.L) + g.R));
    const double h = std::max(1.0, double(int64_t(g.T) + g.B));
    const double k =
        std::min({1.0, double(limits::kMaxPictureSide) / w, double(limits::kMaxPictureSide) / h,
                  std::sqrt(double(maxPixels) / (w * h))});
    d = static_cast<float>(d * std::min(k, 0.999));
  }
  return d;
}

// The bitmap transforms are made for: the target, or the larger bitmap it is a part of.
struct TFrame {
  double Width, Height;
  int Left, Top; // the target's top-left pixel in the frame
};

TFrame FrameOf(const TBitmap32& target, const TDeviceContext& context) {
  if (context.PartWidth > 0)
    return {double(context.PartWidth), double(context.PartHeight), context.PartLeft,
            context.PartTop};
  return {double(target.Width()), double(target.Height()), 0, 0};
}

// A context for painting a bitmap of its own (a whole cache), not a part of the target.
TDeviceContext WholeBitmap(const TDeviceContext& context, float dpm) {
  TDeviceContext inner = context;
  inner.ScreenDpm = dpm;
  inner.PartLeft = inner.PartTop = inner.PartWidth = inner.PartHeight = 0;
  return inner;
}

// The transform from cache pixels at resolution d to the pixels of the target's frame.
TdtpAffineTransform CacheToTarget(const TdtpShape& shape, const TFrame& frame,
                                  const TFloatRect& area, bool isRoot, float d) {
  const TCacheGeometry g = CacheGeometry(shape, d);
  TdtpAffineTransform m;
  m.Translate(-g.L, -g.T);
  m.Scale(1.0 / d, 1.0 / d);
  if (!isRoot) {
    m.Rotate(-shape.DocAngle(), 0, 0);
    m.Translate(shape.DocLeft(), shape.DocTop());
  }
  m.Translate(-area.Left, -area.Top);
  m.Scale(frame.Width / double(area.Right - area.Left),
          frame.Height / double(area.Bottom - area.Top));
  return m;
}

// Resamples `source`, the part of the shape's cache at resolution d whose top-left pixel is
// (x0, y0) of the whole cache, into the target.
void SampleCache(const TdtpShape& shape, const TBitmap32& source, TBitmap32& target,
                 const TFloatRect& area, bool isRoot, float d, int x0, int y0,
                 const TDeviceContext& context) {
  const TCacheGeometry g = CacheGeometry(shape, d);
  const TFrame frame = FrameOf(target, context);
  TdtpAffineTransform m = CacheToTarget(shape, frame, area, isRoot, d);
  TdtpMapSampler sampler;
  sampler.SetTargetMap(&target);
  if (context.PartWidth > 0) sampler.SetTargetOrigin(frame.Left, frame.Top, context.PartWidth);
  sampler.SetTargetArea(area);
  sampler.SetSourceMap(&source);
  sampler.SetSourceOrigin(x0, y0);
  sampler.SetTransform(&m);
  TScopedPhase phase(phSampling);
  sampler.Draw({0, 0, float(g.L + g.R), float(g.T + g.B)});
}

// Reach of the widest resampling kernel, in source pixels, with room to spare: the part
// painted for a target covers every pixel a sample of the target reads.
constexpr int kTileMargin = 8;

// Paints only the part of a cache too large for one bitmap that the target needs, and
// samples it as the whole cache would be sampled. Returns false when that part does not fit
// one bitmap either.
bool DrawCachePart(TdtpShape& shape, TBitmap32& target, const TFloatRect& area, bool isRoot,
                   const TDeviceContext& context) {
  const float d = context.RenderDpm;
  const TCacheGeometry g = CacheGeometry(shape, d);
  if (!Faithful(g)) return false;
  const int W = g.L + g.R, H = g.T + g.B;
  const TFrame frame = FrameOf(target, context);
  TdtpAffineTransform inverse = CacheToTarget(shape, frame, area, isRoot, d);
  inverse.Invert();
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  const float l = float(frame.Left), t = float(frame.Top);
  const float r = l + float(target.Width()), b = t + float(target.Height());
  const TFloatPoint corners[4] = {{l, t}, {r, t}, {l, b}, {r, b}};
  for (int i = 0; i < 4; ++i) {
    TFloatPoint p;
    inverse.Transform(corners[i], p);
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
    minX = i ? std::min(minX, double(p.X)) : p.X;
    maxX = i ? std::max(maxX, double(p.X)) : p.X;
    minY = i ? std::min(minY, double(p.Y)) : p.Y;
    maxY = i ? std::max(maxY, double(p.Y)) : p.Y;
  }
  const int x0 = int(std::clamp(std::floor(minX) - kTileMargin, 0.0, double(W)));
  const int x1 = int(std::clamp(std::ceil(maxX) + kTileMargin, 0.0, double(W)));
  const int y0 = int(std::clamp(std::floor(minY) - kTileMargin, 0.0, double(H)));
  const int y1 = int(std::clamp(std::ceil(maxY) + kTileMargin, 0.0, double(H)));
  if (x1 <= x0 || y1 <= y0) return true; // the target shows none of the shape
  if (!FitsOneBitmap({x1 - x0, y1 - y0, 0, 0}, limits::kMaxPicturePixels)) return false;

  TBitmap32 tile(x1 - x0, y1 - y0);
  tile.Clear(context.BackColor);
  tile.OuterColor = context.BackColor;
  TDeviceContext inner = WholeBitmap(context, d);
  inner.PartLeft = x0;
  inner.PartTop = y0;
  inner.PartWidth = W;
  inner.PartHeight = H;
  const TFloatRect whole{-g.L / d, -g.T / d, g.R / d, g.B / d};
  // Without bitmap effects (mirroring counts as one) there is nothing to post-process.
  PaintInto(shape, tile, whole, inner);
  if (context.Device == dtScreen) shape.PaintOverlay(tile, whole);
  tile.MasterAlpha = static_cast<uint8_t>(std::clamp(shape.MasterAlpha(), 0, 255));
  SampleCache(shape, tile, target, area, isRoot, d, x0, y0, context);
  return true;
}

} // namespace

void PaintInto(TdtpShape& shape, TBitmap32& bitmap, const TFloatRect& rect,
               const TDeviceContext& context) {
  const TFrame frame = FrameOf(bitmap, context);
  TdtpAffineTransform t;
  t.Translate(-rect.Left, -rect.Top);
  t.Scale(frame.Width / double(rect.Right - rect.Left),
          frame.Height / double(rect.Bottom - rect.Top));
  if (frame.Left != 0 || frame.Top != 0) t.Translate(-frame.Left, -frame.Top);
  PaintWith(shape, bitmap, t, rect, context);
}

void DrawShape(TdtpShape& shape, TBitmap32& target, const TFloatRect& area, bool isRoot,
               const TDeviceContext& context) {
  const TFloatRect extent = isRoot ? TFloatRect{-shape.OuterLeft(), -shape.OuterTop(),
                                                shape.DocWidth() + shape.OuterRight(),
                                                shape.DocHeight() + shape.OuterBottom()}
                                   : shape.GetBoundingBox(true);
  if (!Overlap(extent, area)) return;
  if (shape.NeedsCache()) {
    DrawCached(shape, target, area, isRoot, context);
    return;
  }
  shape.FreeCache();
  TFloatRect local = area;
  if (!isRoot) {
    const TFloatPoint a = shape.ParentToLocal({area.Left, area.Top});
    const TFloatPoint b = shape.ParentToLocal({area.Right, area.Bottom});
    local = {a.X, a.Y, b.X, b.Y};
  }
  PaintInto(shape, target, local, context);
  if (context.Device == dtScreen) shape.PaintOverlay(target, local);
}

void DrawCached(TdtpShape& shape, TBitmap32& target, const TFloatRect& area, bool isRoot,
                const TDeviceContext& context) {
  // A cache too large for one bitmap: a shape without bitmap effects paints the part the
  // target shows; effects need the whole picture, which is built at a resolution that fits.
  float want = context.RenderDpm;
  if (!FitsOneBitmap(CacheGeometry(shape, want), context.MaxCachePixels)) {
    if (!shape.HasBitmapEffects() && DrawCachePart(shape, target, area, isRoot, context)) {
      shape.FreeCache();
      return;
    }
    want = WholeCacheDpm(shape, want, context.MaxCachePixels);
  }
  const bool reuse = shape.CacheBitmap() && shape.CacheDpm() > 0 && want <= shape.CacheDpm() &&
                     !(want < shape.CacheDpm() && context.ExactResolution);
  TCacheLedger& ledger = TCacheLedger::Instance();
  if (!reuse) {
    if (IDocumentHost* host = shape.DocumentHost()) host->SetCursor(crAppStart);
    const float d = want;
    const TCacheGeometry g = CacheGeometry(shape, d);
    // The old cache goes first, then composed ones as far as the new one needs the room.
    shape.FreeCache();
    const int64_t bytes = (int64_t(g.L) + g.R) * (int64_t(g.T) + g.B) * 4;
    ledger.MakeRoom(shape, bytes, ledger.Budget());
    ledger.Building(shape, bytes);
    shape.SetCacheDpm(d);
    TBitmap32& cache = shape.EnsureCacheBitmap();
    cache.SetSize(g.L + g.R, g.T + g.B);
    cache.Clear(context.BackColor);
    cache.OuterColor = context.BackColor;
    const TDeviceContext inner = WholeBitmap(context, d);
    const TFloatRect rect{-g.L / d, -g.T / d, g.R / d, g.B / d};
    PaintInto(shape, cache, rect, inner);
    TScopedPhase phase(phEffects);
    shape.PostProcess(cache, inner);
    if (context.Device == dtScreen) shape.PaintOverlay(cache, rect);
  }
  TBitmap32& cache = *shape.CacheBitmap();
  cache.MasterAlpha = static_cast<uint8_t>(std::clamp(shape.MasterAlpha(), 0, 255));
  SampleCache(shape, cache, target, area, isRoot, shape.CacheDpm(), 0, 0, context);
  ledger.Composed(shape);
  if (context.DropCaches) shape.FreeCache();
}

TCacheCounters CacheCounters() {
  return TCacheLedger::Instance().Counters();
}

void ResetCachePeak() {
  TCacheLedger::Instance().ResetPeak();
}

int64_t CacheBudget() {
  return TCacheLedger::Instance().Budget();
}

void SetCacheBudget(int64_t bytes) {
  TCacheLedger::Instance().SetBudget(bytes);
}

void ForgetCache(const TdtpShape& shape) {
  TCacheLedger::Instance().Forget(shape);
}

} // namespace dtp
