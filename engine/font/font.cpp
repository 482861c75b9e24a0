// Fonts and their manager: glyphs made on first use from the installed face, fonts shared
// by name and style with explicit reference counts.

#include <algorithm>
#include <utility>

#include "engine/font/font_engine.h"
#include "platform/core/errors.h"
#include "platform/fonts/font_face.h"

namespace dtp {

namespace {

constexpr const char* kMsgCreateFont = "Unable to create font with name \"%s\"";

} // namespace

TdtpFont::TdtpFont(TdtpFontManager* manager, std::string faceName, uint8_t style)
    : Manager(manager), FaceName(std::move(faceName)), Style(style) {}

TdtpFont::~TdtpFont() = default;

void TdtpFont::NeedHandle() {
  if (Handle) return;
  try {
    Handle = TFontFace::Create(FaceName, Style);
  } catch (const EDtpError&) {
    Handle.reset();
  }
  if (!Handle) throw EDtpError(FormatMessage(kMsgCreateFont, {FaceName}));
  Ascent = Handle->Ascent();
  Descent = Handle->Descent();
}

TdtpGlyph* TdtpFont::GetGlyph(uint16_t code) {
  if (TdtpGlyph* g = Glyphs.FindGlyph(code)) return g;
  auto glyph = std::make_unique<TdtpGlyph>();
  glyph->Code = code;
  glyph->Font = this;
  NeedHandle();
  LoadGlyph(*glyph);
  TdtpGlyph* result = glyph.get();
  Glyphs.Add(std::move(glyph));
  return result;
}

void TdtpFont::LoadGlyph(TdtpGlyph& glyph) {
  NeedHandle();
  glyph.Font = this;
  TGlyphMetrics metrics;
  std::vector<uint8_t> data;
  size_t size = 0;
  try {
    size = Handle->GlyphOutline(static_cast<char16_t>(glyph.Code), metrics, data);
  } catch (const EDtpError&) {
    // An outline that cannot be read leaves the glyph as empty space of its advance.
    size = 0;
  }
  glyph.Advance = glyph.AdvanceCopy = metrics.Advance;
  glyph.OriginX = metrics.OriginX;
  glyph.OriginY = metrics.OriginY;
  glyph.BlackBoxX = metrics.BlackBoxX;
  glyph.BlackBoxY = metrics.BlackBoxY;
  glyph.Outline.reset();
  if (size == 0 || data.empty()) return;
  BuildGlyphOutline(std::span<const uint8_t>(data.data(), std::min(size, data.size())), glyph);
}

// ---------------------------------------------------------------------------------------
// manager

TdtpFontManager::TdtpFontManager() = default;
TdtpFontManager::~TdtpFontManager() = default;

TdtpFont* TdtpFontManager::AcquireFont(const std::string& faceName, uint8_t style,
                                       TdtpFont* current) {
  if (faceName.empty()) {
    // The caller's font is replaced by none: its reference must not stay behind, or the
    // font would never be purged and would go on into every saved font file.
    ReleaseFont(current);
    return nullptr;
  }
  if (current && current->FaceName == faceName && current->Style == style) return current;
  if (current) ReleaseFont(current);
  for (const auto& font : Fonts)
    if (font->FaceName == faceName && font->Style == style) {
      // A count read from a file may already be at the top of the range.
      if (font->RefCount < INT32_MAX) ++font->RefCount;
      return font.get();
    }
  auto font = std::make_unique<TdtpFont>(this, faceName, style);
  font->NeedHandle();
  font->RefCount = 1;
  Fonts.push_back(std::move(font));
  return Fonts.back().get();
}

void TdtpFontManager::PurgeFonts() {
  std::erase_if(Fonts, [](const std::unique_ptr<TdtpFont>& f) { return f->RefCount <= 0; });
}

void TdtpFontManager::ReleaseFont(TdtpFont* font) {
  if (!font) return;
  if (font->RefCount > INT32_MIN) --font->RefCount;
  PurgeFonts();
}

void TdtpFontManager::ReleaseStoredReferences() {
  for (const auto& font : Fonts) {
    const int64_t left = int64_t{font->RefCount} - std::max(font->StoredRefCount, 0);
    font->RefCount = static_cast<int32_t>(std::max<int64_t>(left, INT32_MIN));
    font->StoredRefCount = 0;
  }
  PurgeFonts();
}

} // namespace dtp
