// GIF over giflib: reading draws the first frame, writing reduces the bitmap to a palette
// (median cut, Floyd-Steinberg dithering) and marks pixels below the alpha threshold with
// a transparent index.
#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include <gif_lib.h>

#include "engine/codecs/raster_codec.h"
#include "engine/codecs/raster_formats.h"

namespace dtp {

namespace {

// --- reading ---

struct TGifInput {
  // Points into the vector that LoadFromStream keeps alive for the whole decode.
  const uint8_t* Data;
  size_t Size;
  // Bytes handed to giflib so far; after decoding, this places the stream just after the GIF.
  size_t Offset;
};

// A negative count is read as 0, and near the end only the remaining bytes are copied. The return
// value is the count actually copied.
int GifReadFunc(GifFileType* gif, GifByteType* out, int count) {
  auto* in = static_cast<TGifInput*>(gif->UserData);
  const size_t n = std::min(size_t(std::max(count, 0)), in->Size - in->Offset);
  if (n > 0) std::memcpy(out, in->Data + in->Offset, n);
  in->Offset += n;
  return int(n);
}

// Closes the decoder on every exit from LoadFromStream, including the throws of ReadFailed.
struct TGifReader {
  GifFileType* Gif = nullptr;
  ~TGifReader() {
    int err = 0;
    if (Gif) DGifCloseFile(Gif, &err);
  }
};

[[noreturn]] void ReadFailed(const char* detail) {
  throw ERasterError(FormatMessage("GIF image is not valid (%s)", {detail}));
}

[[noreturn]] void ReadFailed(int code) {
  // GifErrorString may give null for a code it does not know, hence the fallback text.
  const char* text = GifErrorString(code);
  ReadFailed(text ? text : "unknown error");
}

// --- writing ---

struct TGifOutput {
  std::vector<uint8_t>* Data;
};

int GifWriteFunc(GifFileType* gif, const GifByteType* data, int count) {
  auto* out = static_cast<TGifOutput*>(gif->UserData);
  // Output grows in memory, and an exception from insert must not cross into the C library.
  try {
    out->Data->insert(out->Data->end(), data, data + count);
  } catch (...) {
    return 0; // giflib reports a write failure
  }
  return count;
}

// Frees the encoder and the colour map on every exit. SaveToStream clears Gif before its own
// close, so the encoder is not closed twice.
struct TGifWriter {
  GifFileType* Gif = nullptr;
  ColorMapObject* Map = nullptr;
  ~TGifWriter() {
    int err = 0;
    if (Gif) EGifCloseFile(Gif, &err);
    if (Map) GifFreeMapObject(Map);
  }
};

[[noreturn]] void WriteFailed(int code) {
  const char* text = GifErrorString(code);
  throw ERasterError(FormatMessage("Unable to write GIF image (%s)", {text ? text : "unknown"}));
}

struct TRgb {
  int R = 0, G = 0, B = 0;
};

// A box of the median cut over a 5-bit-per-channel histogram.
struct TBox {
  int Lo[3], Hi[3]; // inclusive bounds per channel, 0..31
  // Pixels whose bins lie inside the box, recounted by Shrink after every change to the bounds.
  uint64_t Count = 0;
};

constexpr int kBins = 32;
// Flattens three 5-bit bin coordinates into 0..32767, red most significant: BinIndex(1, 2, 3) is
// (1 * 32 + 2) * 32 + 3 = 1091.
inline int BinIndex(int r, int g, int b) {
  return (r * kBins + g) * kBins + b;
}

// Reduces the colours of the marked pixels to at most maxColors palette entries.
class TQuantizer {
public:
  // Keeps references to the bitmap and the mask, so both must outlive the quantizer. The mask
  // holds one byte per pixel, nonzero for pixels that get a colour.
  TQuantizer(const TBitmap32& bmp, const std::vector<uint8_t>& opaque, int maxColors)
      : m_Bmp(bmp), m_Opaque(opaque), m_Max(maxColors) {}

  // Fills the palette and one index per pixel (transparent pixels get 0).
  void Run(std::vector<TRgb>& palette, std::vector<uint8_t>& indices) {
    indices.assign(m_Opaque.size(), 0);
    if (ExactPalette(palette, indices)) return;
    // ExactPalette may have pushed colours before giving up, so the palette is emptied before
    // median cut fills it.
    palette.clear();
    MedianCut(palette);
    Dither(palette, indices);
  }

private:
  // Pictures with few enough colours keep them exactly.
  bool ExactPalette(std::vector<TRgb>& palette, std::vector<uint8_t>& indices) {
    // Colours get indices in first-seen order. Alpha is masked off, so pixels that differ only in
    // alpha share an entry. The exact attempt fails as soon as a colour would be number m_Max + 1;
    // with m_Max at most 256, every index fits in uint8_t.
    std::unordered_map<uint32_t, uint8_t> seen;
    const TColor32* px = m_Bmp.Bits();
    for (size_t i = 0; i < m_Opaque.size(); ++i) {
      if (!m_Opaque[i]) continue;
      const uint32_t rgb = px[i] & 0xFFFFFF;
      auto it = seen.find(rgb);
      if (it == seen.end()) {
        if (int(seen.size()) == m_Max) return false;
        it = seen.emplace(rgb, uint8_t(seen.size())).first;
        palette.push_back({int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)});
      }
      indices[i] = it->second;
    }
    return true;
  }

  // The histogram counts pixels per 5-bit bin, while m_Sum keeps the full 8-bit channel totals, so
  // palette entries are exact means rather than bin centres. Boxes are split until m_Max exist or
  // none spans more than one bin.
  void MedianCut(std::vector<TRgb>& palette) {
    m_Hist.assign(kBins * kBins * kBins, 0);
    m_Sum.assign(size_t(kBins * kBins * kBins) * 3, 0);
    const TColor32* px = m_Bmp.Bits();
    for (size_t i = 0; i < m_Opaque.size(); ++i) {
      if (!m_Opaque[i]) continue;
      const int r = (px[i] >> 16) & 0xFF, g = (px[i] >> 8) & 0xFF, b = px[i] & 0xFF;
      const int k = BinIndex(r >> 3, g >> 3, b >> 3);
      ++m_Hist[size_t(k)];
      m_Sum[size_t(k) * 3] += uint64_t(r);
      m_Sum[size_t(k) * 3 + 1] += uint64_t(g);
      m_Sum[size_t(k) * 3 + 2] += uint64_t(b);
    }
    std::vector<TBox> boxes;
    TBox all{{0, 0, 0}, {kBins - 1, kBins - 1, kBins - 1}, 0};
    Shrink(all);
    boxes.push_back(all);
    while (int(boxes.size()) < m_Max) {
      // Split the most populated box that still spans more than one bin.
      int best = -1;
      for (int i = 0; i < int(boxes.size()); ++i) {
        const TBox& b = boxes[size_t(i)];
        const bool splittable = b.Hi[0] > b.Lo[0] || b.Hi[1] > b.Lo[1] || b.Hi[2] > b.Lo[2];
        if (splittable && (best < 0 || b.Count > boxes[size_t(best)].Count)) best = i;
      }
      if (best < 0) break;
      TBox a = boxes[size_t(best)], b = a;
      // The widest channel range is split; ties keep the earlier channel, red before green before
      // blue.
      int axis = 0;
      for (int c = 1; c < 3; ++c)
        if (a.Hi[c] - a.Lo[c] > a.Hi[axis] - a.Lo[axis]) axis = c;
      // Weighted median along the axis.
      std::array<uint64_t, kBins> slab{};
      ForEachBin(a, [&](int r, int g, int bl, size_t k) {
        const int v[3] = {r, g, bl};
        slab[size_t(v[axis])] += m_Hist[k];
      });
      uint64_t acc = 0;
      int cut = a.Lo[axis];
      // The cut stops at the first value where at least half the box's pixels lie at or below it,
      // and it never reaches Hi, so both halves are non-empty ranges. For slab counts 1, 1, 1, 5
      // over 0..3, acc goes 1, 2, 3 and never reaches half of 8, so cut = 2 and the halves are
      // 0..2 and 3..3.
      for (int v = a.Lo[axis]; v < a.Hi[axis]; ++v) {
        acc += slab[size_t(v)];
        cut = v;
        if (acc * 2 >= a.Count) break;
      }
      a.Hi[axis] = cut;
      b.Lo[axis] = cut + 1;
      // Shrinking both halves re-tightens their bounds and recounts them, which the next choice of
      // box and axis relies on.
      Shrink(a);
      Shrink(b);
      boxes[size_t(best)] = a;
      if (b.Count > 0) boxes.push_back(b);
    }
    for (const TBox& box : boxes) {
      uint64_t n = 0, s[3] = {0, 0, 0};
      ForEachBin(box, [&](int, int, int, size_t k) {
        n += m_Hist[k];
        for (int c = 0; c < 3; ++c) s[c] += m_Sum[k * 3 + size_t(c)];
      });
      if (n == 0) continue;
      // Rounded mean per channel: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
      palette.push_back(
          {int((s[0] + n / 2) / n), int((s[1] + n / 2) / n), int((s[2] + n / 2) / n)});
    }
  }

  template <class F> void ForEachBin(const TBox& b, F f) const {
    for (int r = b.Lo[0]; r <= b.Hi[0]; ++r)
      for (int g = b.Lo[1]; g <= b.Hi[1]; ++g)
        for (int bl = b.Lo[2]; bl <= b.Hi[2]; ++bl) f(r, g, bl, size_t(BinIndex(r, g, bl)));
  }

  // Tightens a box to the bins that hold pixels and counts them.
  void Shrink(TBox& box) const {
    // Bounds start inverted so the first occupied bin sets them; an empty box keeps its old bounds
    // with Count 0.
    int lo[3] = {kBins, kBins, kBins}, hi[3] = {-1, -1, -1};
    uint64_t count = 0;
    ForEachBin(box, [&](int r, int g, int bl, size_t k) {
      if (!m_Hist[k]) return;
      count += m_Hist[k];
      const int v[3] = {r, g, bl};
      for (int c = 0; c < 3; ++c) lo[c] = std::min(lo[c], v[c]), hi[c] = std::max(hi[c], v[c]);
    });
    box.Count = count;
    if (count == 0) return;
    for (int c = 0; c < 3; ++c) box.Lo[c] = lo[c], box.Hi[c] = hi[c];
  }

  int Nearest(const std::vector<TRgb>& palette, int r, int g, int b) {
    const size_t key = size_t(BinIndex(r >> 3, g >> 3, b >> 3));
    // The cache is keyed by the 5-bit bin; its centre picks the entry.
    int16_t& hit = m_Cache[key];
    if (hit >= 0) return hit;
    // All colours in one bin resolve to the same entry, chosen for the bin centre: r = 200 and r =
    // 203 both give 200 + 4 = 204.
    const int cr = (r & ~7) + 4, cg = (g & ~7) + 4, cb = (b & ~7) + 4;
    int best = 0;
    int64_t bestD = INT64_MAX;
    for (size_t i = 0; i < palette.size(); ++i) {
      const int64_t dr = cr - palette[i].R, dg = cg - palette[i].G, db = cb - palette[i].B;
      const int64_t d = dr * dr + dg * dg + db * db;
      // The strict comparison keeps the lowest index on ties.
      if (d < bestD) bestD = d, best = int(i);
    }
    // -1 marks an uncomputed bin; palette indices up to 255 fit in int16_t.
    hit = int16_t(best);
    return best;
  }

  // Floyd-Steinberg error diffusion in raster order: 7/16 of each pixel's error goes right, and
  // 3/16, 5/16 and 1/16 go to the three pixels below. Pixel x uses cell x + 1, so its neighbours x
  // - 1 and x + 1 are cells x and x + 2, and the guard cells take what falls outside the row.
  // Transparent pixels neither use nor spread error.
  void Dither(const std::vector<TRgb>& palette, std::vector<uint8_t>& indices) {
    // The nearest-entry cache is rebuilt for this palette.
    m_Cache.assign(kBins * kBins * kBins, -1);
    const int w = m_Bmp.Width(), h = m_Bmp.Height();
    // Error rows with one guard cell at each end, in 1/16 units.
    std::vector<int> cur(size_t(w + 2) * 3, 0), next(size_t(w + 2) * 3, 0);
    for (int y = 0; y < h; ++y) {
      std::fill(next.begin(), next.end(), 0);
      const TColor32* line = m_Bmp.ScanLine(y);
      for (int x = 0; x < w; ++x) {
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        if (!m_Opaque[i]) continue;
        const int src[3] = {int((line[x] >> 16) & 0xFF), int((line[x] >> 8) & 0xFF),
                            int(line[x] & 0xFF)};
        int want[3];
        for (int c = 0; c < 3; ++c)
          want[c] = std::clamp(src[c] + cur[size_t(x + 1) * 3 + size_t(c)] / 16, 0, 255);
        const int k = Nearest(palette, want[0], want[1], want[2]);
        indices[i] = uint8_t(k);
        const int got[3] = {palette[size_t(k)].R, palette[size_t(k)].G, palette[size_t(k)].B};
        for (int c = 0; c < 3; ++c) {
          const int e = want[c] - got[c];
          cur[size_t(x + 2) * 3 + size_t(c)] += e * 7;
          next[size_t(x) * 3 + size_t(c)] += e * 3;
          next[size_t(x + 1) * 3 + size_t(c)] += e * 5;
          next[size_t(x + 2) * 3 + size_t(c)] += e;
        }
      }
      // The next row becomes current; the old current row is cleared at the top of the loop before
      // it is reused.
      std::swap(cur, next);
    }
  }

  const TBitmap32& m_Bmp;
  const std::vector<uint8_t>& m_Opaque;
  int m_Max;
  std::vector<uint64_t> m_Hist, m_Sum;
  std::vector<int16_t> m_Cache;
};

// Later frames and extensions are passed over so that the stream ends up after the GIF.
// The first frame is complete: damage after it only stops the skipping.
void SkipToTrailer(GifFileType* gif) {
  // A record error ends the skipping silently, and an unknown record type also stops it.
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE) return;
    GifByteType* block = nullptr;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return;
      while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return;
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      int codeSize = 0;
      if (DGifGetImageDesc(gif) == GIF_ERROR || DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
        return;
      while (block)
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return;
    } else {
      return;
    }
  }
}

std::unique_ptr<TdtpRaster> CreateGif() {
  return std::make_unique<TdtpGifFormat>();
}

} // namespace

const TRasterClass& TdtpGifFormat::Class() {
  // Created once on first use and shared by all callers.
  static const TRasterClass c{"TdtpGifFormat", &CreateGif, &TdtpGifFormat::CanRead};
  return c;
}

// maxWidth and maxHeight are ignored, so GIF pictures are decoded at full size. The whole rest of
// the stream is read into memory, so start is kept to put the stream back just after the bytes
// giflib consumed.
void TdtpGifFormat::LoadFromStream(TRasterStream* stream, TBitmap32& bitmap, int32_t pageIndex,
                                   int32_t, int32_t) {
  CheckStreamAndPage(stream, pageIndex);
  const int64_t start = stream->Position();
  const std::vector<uint8_t> data = raster::ReadRest(*stream);
  TGifInput input{data.data(), data.size(), 0};

  TGifReader reader;
  int err = 0;
  reader.Gif = DGifOpen(&input, &GifReadFunc, &err);
  if (!reader.Gif) ReadFailed(err);
  GifFileType* gif = reader.Gif;

  int transparent = -1;
  // Extensions before the first image are read, and each Graphics Control Extension sets or clears
  // the transparent index, so the last one before the image applies. A terminator before any image
  // is an error.
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) ReadFailed(gif->Error);
    if (type == TERMINATE_RECORD_TYPE) ReadFailed("no image");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) ReadFailed(gif->Error);
      // ext[0] is the block length, bit 0 of ext[1] is the transparency flag, and ext[4] is the
      // transparent index.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
        transparent = (ext[1] & 1) ? ext[4] : -1;
      while (ext)
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) ReadFailed(gif->Error);
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) ReadFailed("unknown record");
    break;
  }
  if (DGifGetImageDesc(gif) == GIF_ERROR) ReadFailed(gif->Error);

  const GifImageDesc& frame = gif->Image;
  // A local colour table takes precedence over the global one.
  const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!map || map->ColorCount <= 0) ReadFailed("no colour table");
  if (frame.Width <= 0 || frame.Height <= 0) ReadFailed("empty frame");
  int64_t w = gif->SWidth, h = gif->SHeight;
  // Some writers leave the screen size 0; the frame then gives it.
  if (w <= 0 || h <= 0) {
    w = int64_t(frame.Left) + frame.Width;
    h = int64_t(frame.Top) + frame.Height;
  }
  // Set before the size check, so Width and Height hold the header's size even when the check
  // raises.
  m_Width = int32_t(w);
  m_Height = int32_t(h);
  raster::CheckPictureSize(w, h);
  // The frame is checked on its own as well, since it may extend beyond the canvas and be larger
  // than it.
  raster::CheckPictureSize(frame.Width, frame.Height);

  TBitmap32 decoded{int(w), int(h)};
  std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
  // Rows must be requested in file order, and each row is read fully even when parts of it fall
  // outside the canvas. A transparent index is skipped before the palette check, other indices at
  // or beyond ColorCount abort the load, and pixels outside the canvas are dropped.
  auto drawRow = [&](int64_t row) {
    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) ReadFailed(gif->Error);
    const int64_t y = frame.Top + row;
    for (int x = 0; x < frame.Width; ++x) {
      const int index = line[size_t(x)];
      if (index == transparent) continue;
      if (index >= map->ColorCount) ReadFailed("colour index outside the palette");
      const int64_t px = int64_t(frame.Left) + x;
      if (px >= w || y >= h) continue;
      const GifColorType& c = map->Colors[index];
      decoded.SetPixel(int(px), int(y), raster::ArgbOf(255, c.Red, c.Green, c.Blue));
    }
  };
  if (frame.Interlace) {
    // Interlaced rows are stored in four passes: rows 0, 8, 16...; then 4, 12...; then 2, 6...;
    // then the odd rows. For Height 5 the file order is 0, 4, 2, 1, 3.
    static const int kOffset[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int64_t row = kOffset[pass]; row < frame.Height; row += kStep[pass]) drawRow(row);
  } else {
    for (int64_t row = 0; row < frame.Height; ++row) drawRow(row);
  }
  SkipToTrailer(gif);
  // Positioned by what giflib consumed, not at the end where ReadRest left it, so data after the
  // GIF stays readable.
  stream->SetPosition(start + int64_t(input.Offset));
  // The last step, so a failure anywhere above leaves the caller's bitmap unchanged.
  raster::AdoptPixels(bitmap, std::move(decoded));
}

void TdtpGifFormat::SaveToStream(TRasterStream* stream, const TBitmap32& bitmap) {
  if (!stream) throw ERasterError(kMsgStreamUnassigned);
  const int w = bitmap.Width(), h = bitmap.Height();
  // GIF stores sides in 16 bits, hence the 65535 limit.
  if (w <= 0 || h <= 0 || w > 65535 || h > 65535)
    throw ERasterError("Unable to write GIF image (no pixels)");
  const size_t n = size_t(w) * size_t(h);

  std::vector<uint8_t> opaque(n);
  bool anyTransparent = false;
  const TColor32* px = bitmap.Bits();
  for (size_t i = 0; i < n; ++i) {
    // Alpha at or above the threshold keeps a colour; with the default 32, alpha 31 becomes
    // transparent.
    opaque[i] = int32_t(px[i] >> 24) >= m_AlphaThreshold;
    anyTransparent = anyTransparent || !opaque[i];
  }
  // One index stays free for transparency, so that no visible colour ever shares it.
  std::vector<TRgb> palette;
  std::vector<uint8_t> indices;
  TQuantizer(bitmap, opaque, anyTransparent ? 255 : 256).Run(palette, indices);

  int transparentIndex = -1;
  if (anyTransparent) {
    std::array<uint64_t, 256> uses{};
    for (size_t i = 0; i < n; ++i)
      if (opaque[i]) ++uses[indices[i]];
    // The first index that no opaque pixel uses. A palette of at most 255 entries always leaves
    // index 255 free, and an entry that dithering never chose may give a lower index.
    transparentIndex = int(std::find(uses.begin(), uses.end(), 0) - uses.begin());
    for (size_t i = 0; i < n; ++i)
      if (!opaque[i]) indices[i] = uint8_t(transparentIndex);
  }
  // The colour map must be a power of two, at least 2, covering every palette colour and the
  // transparent index: 5 colours with transparent index 5 need 6 entries, giving 8.
  const size_t entries = std::max<size_t>(palette.size(), size_t(transparentIndex + 1));
  int mapSize = 2;
  while (size_t(mapSize) < entries) mapSize *= 2;

  std::vector<uint8_t> output;
  TGifOutput out{&output};
  TGifWriter writer;
  writer.Map = GifMakeMapObject(mapSize, nullptr);
  if (!writer.Map) throw ERasterError("Unable to write GIF image (out of memory)");
  for (size_t i = 0; i < palette.size(); ++i)
    writer.Map->Colors[i] = {GifByteType(palette[i].R), GifByteType(palette[i].G),
                             GifByteType(palette[i].B)};
  if (transparentIndex >= 0) {
    // Red is taken from the low byte of the converted colour, green from the next and blue from
    // the third.
    const TColor rgb = ColorToRGB(m_TransparentColor);
    writer.Map->Colors[transparentIndex] = {GifByteType(rgb & 0xFF), GifByteType((rgb >> 8) & 0xFF),
                                            GifByteType((rgb >> 16) & 0xFF)};
  }

  int err = 0;
  writer.Gif = EGifOpen(&out, &GifWriteFunc, &err);
  if (!writer.Gif) WriteFailed(err);
  GifFileType* gif = writer.Gif;
  // GIF version 89 is requested only when a transparency extension is written.
  EGifSetGifVersion(gif, transparentIndex >= 0);
  if (EGifPutScreenDesc(gif, w, h, 8, 0, writer.Map) == GIF_ERROR) WriteFailed(gif->Error);
  if (transparentIndex >= 0) {
    // Flags 1 sets the transparent-colour bit, and the delay is 0.
    const GifByteType control[4] = {1, 0, 0, GifByteType(transparentIndex)};
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_ERROR)
      WriteFailed(gif->Error);
  }
  // One non-interlaced frame covers the whole canvas and uses the global map.
  if (EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_ERROR) WriteFailed(gif->Error);
  for (int y = 0; y < h; ++y)
    if (EGifPutLine(gif, &indices[size_t(y) * size_t(w)], w) == GIF_ERROR) WriteFailed(gif->Error);
  // Cleared before the explicit close, so the destructor does not close the encoder a second time.
  writer.Gif = nullptr;
  if (EGifCloseFile(gif, &err) == GIF_ERROR) WriteFailed(err);
  // The GIF is built in memory and reaches the stream only after a successful close, so a failed
  // save writes nothing to it.
  stream->Write(output.data(), output.size());
}

} // namespace dtp
