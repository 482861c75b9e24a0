// The font file: the manager's fonts with their glyph metrics and flattened outlines, so a
// card shows its own letters where its fonts are not installed. Little-endian throughout:
//   "FNT", uint16 version 256, uint32 font count, per font: uint32 name length + name,
//   uint8 style, int32 ascent, descent, references, uint32 glyph count, per glyph: uint16
//   code, int32 × 6 metrics, uint8 has outline, [uint32 contour count, per contour: uint32
//   point count, points as int32 x, y].

#include <string_view>
#include <utility>

#include "engine/font/font_engine.h"
#include "platform/core/bytes.h"
#include "platform/core/errors.h"
#include "platform/core/limits.h"

namespace dtp {

namespace {

constexpr const char* kMsgCorrupt = "Font file is corrupt or incorrect";
constexpr const char* kMsgVersion = "Font file has unknown version";
constexpr const char* kMsgGlyphTooLarge = "Font file has a glyph with too many points";
constexpr uint16_t kVersion = 256;

// The fewest bytes a font and a glyph take, to check a count against what is left before
// anything is made for it.
constexpr size_t kMinFontSize = 4 + 1 + 3 * 4 + 4;
constexpr size_t kMinGlyphSize = 2 + 6 * 4 + 1;
constexpr size_t kPointSize = 8;

// A count of items of at least `itemSize` bytes each that cannot fit what is left lies.
uint32_t ReadCount(TByteReader& r, size_t itemSize) {
  const uint32_t count = r.UInt32();
  if (count > r.Remaining() / itemSize) r.Fail();
  return count;
}

void WriteOutline(TByteWriter& w, const TPolygon32& outline) {
  uint32_t contours = 0;
  for (const auto& c : outline.Points())
    if (!c.empty()) ++contours;
  w.UInt32(contours);
  for (const auto& c : outline.Points()) {
    if (c.empty()) continue;
    w.UInt32(static_cast<uint32_t>(c.size()));
    for (const TFixedPoint p : c) w.Int32(p.X).Int32(p.Y);
  }
}

std::unique_ptr<TPolygon32> ReadOutline(TByteReader& r) {
  auto outline = std::make_unique<TPolygon32>();
  const uint32_t contours = ReadCount(r, 4);
  if (contours > limits::kMaxGlyphContours) throw EDtpError(kMsgGlyphTooLarge);
  uint64_t total = 0;
  for (uint32_t c = 0; c < contours; ++c) {
    const uint32_t points = ReadCount(r, kPointSize);
    // Checked before the points are read: every use of the glyph fills its outline.
    total += points;
    if (total > uint64_t(limits::kMaxGlyphPoints)) throw EDtpError(kMsgGlyphTooLarge);
    outline->NewLine();
    auto& contour = outline->Points().back();
    contour.reserve(points);
    for (uint32_t i = 0; i < points; ++i) {
      const TFixed x = r.Int32();
      const TFixed y = r.Int32();
      contour.push_back({x, y});
    }
  }
  return outline;
}

std::unique_ptr<TdtpGlyph> ReadGlyph(TByteReader& r, TdtpFont* font) {
  auto g = std::make_unique<TdtpGlyph>();
  g->Code = r.UInt16();
  g->Advance = r.Int32();
  g->AdvanceCopy = r.Int32();
  g->OriginX = r.Int32();
  g->OriginY = r.Int32();
  g->BlackBoxX = r.Int32();
  g->BlackBoxY = r.Int32();
  g->Font = font;
  const uint8_t hasOutline = r.UInt8();
  if (hasOutline > 1) r.Fail();
  if (hasOutline) g->Outline = ReadOutline(r);
  return g;
}

std::unique_ptr<TdtpFont> ReadFont(TByteReader& r, TdtpFontManager* manager) {
  const uint32_t nameLength = r.UInt32();
  std::string name(r.Chars(nameLength));
  auto font = std::make_unique<TdtpFont>(manager, std::move(name), r.UInt8());
  font->Ascent = r.Int32();
  font->Descent = r.Int32();
  font->RefCount = r.Int32();
  font->StoredRefCount = std::max(font->RefCount, 0);
  const uint32_t glyphs = ReadCount(r, kMinGlyphSize);
  for (uint32_t i = 0; i < glyphs; ++i) {
    auto glyph = ReadGlyph(r, font.get());
    // Kept in code order whatever order the file has; of one code the first listed wins.
    int index = 0;
    if (!font->Glyphs.Find(glyph.get(), index)) font->Glyphs.Insert(index, std::move(glyph));
  }
  return font;
}

} // namespace

std::vector<uint8_t> TdtpFontManager::SaveToStream() const {
  std::vector<uint8_t> out;
  TByteWriter w(out);
  // Text byte by byte: GCC 12 at -O3 misreports a range insert here as an overflow.
  const auto chars = [&w](std::string_view text) {
    for (const char c : text) w.UInt8(static_cast<uint8_t>(c));
  };
  chars("FNT");
  w.UInt16(kVersion).UInt32(static_cast<uint32_t>(Fonts.size()));
  for (const auto& font : Fonts) {
    w.UInt32(static_cast<uint32_t>(font->FaceName.size()));
    chars(font->FaceName);
    w.UInt8(font->Style).Int32(font->Ascent).Int32(font->Descent).Int32(font->RefCount);
    w.UInt32(static_cast<uint32_t>(font->Glyphs.Count()));
    for (int i = 0; i < font->Glyphs.Count(); ++i) {
      const TdtpGlyph& g = *font->Glyphs.Items(i);
      w.UInt16(g.Code).Int32(g.Advance).Int32(g.AdvanceCopy).Int32(g.OriginX).Int32(g.OriginY);
      w.Int32(g.BlackBoxX).Int32(g.BlackBoxY).UInt8(g.Outline ? 1 : 0);
      if (g.Outline) WriteOutline(w, *g.Outline);
    }
  }
  return out;
}

void TdtpFontManager::LoadFromStream(std::span<const uint8_t> data) {
  TByteReader r(data, kMsgCorrupt, RaiseAs<EDtpError>);
  if (r.Chars(3) != "FNT") r.Fail();
  if (r.UInt16() != kVersion) throw EDtpError(kMsgVersion);
  const uint32_t count = ReadCount(r, kMinFontSize);
  // Built aside: a file that fails half-way adds nothing.
  std::vector<std::unique_ptr<TdtpFont>> fonts;
  for (uint32_t i = 0; i < count; ++i) fonts.push_back(ReadFont(r, this));
  for (auto& font : fonts) Fonts.push_back(std::move(font));
}

} // namespace dtp
