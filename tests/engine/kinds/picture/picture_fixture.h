#pragma once
// Helpers of the picture shape tests: picture files written by the real codecs, and a
// small fake metafile whose records are filled rectangles with their own pen and brush.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/kinds/picture/metafile_shape.h"
#include "engine/persistence/resource.h"
#include "platform/canvas/canvas.h"
#include "platform/core/errors.h"
#include "platform/metafile/metafile.h"
#include "platform/raster/bitmap32.h"
#include "tests/support/golden.h"

namespace dtp::test {

// A picture of the size whose pixel (x, y) has a colour that names its place.
inline TBitmap32 PatternPicture(int w, int h) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y,
                 0xFF000000u | uint32_t((x * 255 / std::max(1, w - 1)) << 16) |
                     uint32_t((y * 255 / std::max(1, h - 1)) << 8) | 0x40u);
  return b;
}

inline std::string WritePicture(const std::string& path, int w, int h) {
  WritePng(path, PatternPicture(w, h));
  return path;
}

// One record of the fake metafile: a rectangle in picture units with its own colours.
struct TFakeRecord {
  TRect Rect;
  TColor PenColor;
  TColor BrushColor;
};

// What the hook saw while a record played.
struct TPlayedRecord {
  TPen Pen;
  TBrush Brush;
};

class TFakeMetafile : public TMetafile {
public:
  TFakeMetafile(int w, int h, std::vector<TFakeRecord> records)
      : m_W(w), m_H(h), m_Records(std::move(records)) {}
  bool Enhanced() const override { return true; }
  int Width() const override { return m_W; }
  int Height() const override { return m_H; }
  size_t RecordCount() const override { return m_Records.size(); }
  // Each record selects its own pen and brush, lets the hook change them, draws, and
  // selects back what was there before, as a player of real records does.
  void Play(TCanvas& canvas, const TRect& box, const TRecordHook& hook) const override {
    Played.clear();
    const auto sx = [&](int x) { return box.Left + x * (box.Right - box.Left) / m_W; };
    const auto sy = [&](int y) { return box.Top + y * (box.Bottom - box.Top) / m_H; };
    for (const TFakeRecord& r : m_Records) {
      const TPen oldPen = canvas.Pen;
      const TBrush oldBrush = canvas.Brush;
      canvas.Pen.Color = r.PenColor;
      canvas.Brush = TBrush{r.BrushColor, bsSolid, nullptr};
      if (hook) hook(canvas, 1);
      Played.push_back({canvas.Pen, canvas.Brush});
      canvas.Rectangle(sx(r.Rect.Left), sy(r.Rect.Top), sx(r.Rect.Right), sy(r.Rect.Bottom));
      canvas.Pen = oldPen;
      canvas.Brush = oldBrush;
    }
  }
  mutable std::vector<TPlayedRecord> Played;

private:
  int m_W, m_H;
  std::vector<TFakeRecord> m_Records;
};

// Bytes of the fake format: "FAKE", width, height (little-endian 32-bit).
inline std::vector<uint8_t> FakeMetafileBytes(int w, int h) {
  std::vector<uint8_t> b{'F', 'A', 'K', 'E'};
  for (int v : {w, h})
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * k)));
  return b;
}

// Three records side by side in a 90 × 30 picture, red, green and blue.
inline std::vector<TFakeRecord> ThreeBars() {
  return {{{0, 0, 30, 30}, 0x000080, 0x0000FF},
          {{30, 0, 60, 30}, 0x008000, 0x00FF00},
          {{60, 0, 90, 30}, 0x800000, 0xFF0000}};
}

// Makes the shape decode the fake format (its records are ThreeBars) instead of reading
// a real metafile; the last decoded picture is kept in `last`.
inline void UseFakeReader(TdtpExposedMetafile& shape, const TFakeMetafile** last = nullptr) {
  shape.Image().OnLoadObject = [last](TdtpResource* r, std::unique_ptr<TResourceObject>& o) {
    std::vector<uint8_t> b(static_cast<size_t>(r->Data().Size()));
    r->Data().SetPosition(0);
    r->Data().Read(b.data(), b.size());
    if (b.size() != 12 || b[0] != 'F') throw EMetafileError("not a fake metafile");
    const auto at = [&](int i) {
      return int(b[size_t(i)] | b[size_t(i) + 1] << 8 | b[size_t(i) + 2] << 16 |
                 b[size_t(i) + 3] << 24);
    };
    auto object = std::make_unique<TMetafileObject>();
    auto fake = std::make_unique<TFakeMetafile>(at(4), at(8), ThreeBars());
    if (last) *last = fake.get();
    object->Metafile = std::move(fake);
    o = std::move(object);
  };
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

} // namespace dtp::test
