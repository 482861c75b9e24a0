#include "platform/fonts/font_cache.h"

#include <fontconfig/fontconfig.h>
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/core/errors.h"

namespace dtp {

namespace {

constexpr const char* kMsgCannotCreateFont = "Unable to create font with name \"%s\"";

// Every face is opened at an em of 1000 pixels so that 26.6 outlines are in 1/64 font
// units of that em.
constexpr FT_F26Dot6 kEmSize = 1000 * 64;

// The library and the faces live until the process ends; faces are never closed while a
// TFontFace may still point at them.
struct TFontCache {
  FT_Library Library = nullptr;
  // A configuration of our own rather than fontconfig's global one, so that it can be
  // released at exit without pulling it from under other users of fontconfig.
  FcConfig* Config = nullptr;
  std::map<std::pair<std::string, int>, FT_Face> Faces;
  std::map<std::pair<std::string, uint8_t>, TFaceMatch> Matches;
  std::map<std::pair<std::string, uint8_t>, std::unique_ptr<TFtFontFace>> Shared;

  ~TFontCache() {
    Shared.clear();
    for (auto& entry : Faces)
      if (entry.second) FT_Done_Face(entry.second);
    if (Library) FT_Done_FreeType(Library);
    if (Config) FcConfigDestroy(Config);
  }
};

TFontCache& Cache() {
  static TFontCache cache;
  return cache;
}

} // namespace

FT_Library FontLibrary() {
  TFontCache& c = Cache();
  if (!c.Library && FT_Init_FreeType(&c.Library) != 0) {
    c.Library = nullptr;
    throw EDtpError("FreeType could not be initialised");
  }
  return c.Library;
}

namespace {

// The opened, scalable face of a file, or nullptr when it cannot be used; failures are
// remembered so that a broken file is tried once.
FT_Face OpenFace(const std::string& file, int index) {
  TFontCache& c = Cache();
  const auto key = std::make_pair(file, index);
  if (auto it = c.Faces.find(key); it != c.Faces.end()) return it->second;
  FT_Face face = nullptr;
  if (FT_New_Face(FontLibrary(), file.c_str(), index, &face) != 0) face = nullptr;
  if (face && (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 ||
               FT_Set_Char_Size(face, kEmSize, kEmSize, 72, 72) != 0)) {
    FT_Done_Face(face);
    face = nullptr;
  }
  if (face && FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
    FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
  c.Faces.emplace(key, face);
  return face;
}

FcConfig* Config() {
  TFontCache& c = Cache();
  if (!c.Config) c.Config = FcInitLoadConfigAndFonts();
  if (!c.Config) throw EDtpError("fontconfig could not be initialised");
  return c.Config;
}

std::string PatternString(FcPattern* p, const char* object) {
  FcChar8* s = nullptr;
  if (FcPatternGetString(p, object, 0, &s) != FcResultMatch || !s) return {};
  return reinterpret_cast<const char*>(s);
}

int PatternInt(FcPattern* p, const char* object, int otherwise) {
  int v = 0;
  return FcPatternGetInteger(p, object, 0, &v) == FcResultMatch ? v : otherwise;
}

// fontconfig's best match for the request after its substitution rules (aliases such as
// Arial → Liberation Sans, then the generic default); empty File when it offers nothing.
TFaceMatch MatchPattern(std::string_view family, uint8_t style) {
  FcConfig* config = Config();
  const bool bold = style & fsBold, italic = style & fsItalic;
  FcPattern* pattern = FcPatternCreate();
  const std::string name(family);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  TFaceMatch m;
  if (!found) return m;
  m.File = PatternString(found, FC_FILE);
  m.Index = PatternInt(found, FC_INDEX, 0);
  m.Family = PatternString(found, FC_FAMILY);
  m.Embolden = bold;
  m.Oblique = italic;
  FcPatternDestroy(found);
  return m;
}

// Bold: FreeType's style flag (OS/2 or head), or an OS/2 weight of semibold or more.
bool FileIsBold(FT_Face face) {
  if (face->style_flags & FT_STYLE_FLAG_BOLD) return true;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  return os2 && os2->version != 0xFFFF && os2->usWeightClass >= 600;
}

// Slanted: italic or oblique by the style flag, or an italic angle in the post table.
bool FileIsSlanted(FT_Face face) {
  if (face->style_flags & FT_STYLE_FLAG_ITALIC) return true;
  const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  return post && post->italicAngle != 0;
}

// Any scalable font the machine has, for when neither the request nor the default family
// leads to a usable file.
TFaceMatch AnyInstalledFace(uint8_t style) {
  TFaceMatch m;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(Config(), pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (!set) return m;
  for (int i = 0; i < set->nfont; ++i) {
    const std::string file = PatternString(set->fonts[i], FC_FILE);
    const int index = PatternInt(set->fonts[i], FC_INDEX, 0);
    if (file.empty() || !OpenFace(file, index)) continue;
    m.File = file;
    m.Index = index;
    m.Family = PatternString(set->fonts[i], FC_FAMILY);
    m.Embolden = style & fsBold;
    m.Oblique = style & fsItalic;
    break;
  }
  FcFontSetDestroy(set);
  return m;
}

// The usable face for a request: fontconfig's choice, else the default family, else any.
std::pair<TFaceMatch, FT_Face> Resolve(std::string_view family, uint8_t style) {
  if (family.empty()) throw EDtpError(FormatMessage(kMsgCannotCreateFont, {family}));
  const uint8_t key = style & (fsBold | fsItalic);
  TFontCache& c = Cache();
  const auto cacheKey = std::make_pair(std::string(family), key);
  if (auto it = c.Matches.find(cacheKey); it != c.Matches.end())
    return {it->second, OpenFace(it->second.File, it->second.Index)};
  for (int attempt = 0; attempt < 3; ++attempt) {
    TFaceMatch m = attempt == 0   ? MatchPattern(family, key)
                   : attempt == 1 ? MatchPattern(kDefaultFontFamily, key)
                                  : AnyInstalledFace(key);
    if (m.File.empty()) continue;
    FT_Face face = OpenFace(m.File, m.Index);
    if (!face) continue;
    if (m.Family.empty() && face->family_name) m.Family = face->family_name;
    // What the file lacks of the requested style is made up. The match's own weight and
    // slant cannot tell: fontconfig's rules set them to the request when they ask for
    // synthesis. So the file decides.
    if (FileIsBold(face)) m.Embolden = false;
    if (FileIsSlanted(face)) m.Oblique = false;
    c.Matches.emplace(cacheKey, m);
    return {m, face};
  }
  throw EDtpError(FormatMessage(kMsgCannotCreateFont, {family}));
}

} // namespace

std::recursive_mutex& FontMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

FT_Outline TGlyphShape::View() {
  FT_Outline o{};
  o.n_points = static_cast<short>(Points.size());
  o.n_contours = static_cast<short>(Ends.size());
  o.points = Points.data();
  o.tags = Tags.data();
  o.contours = Ends.data();
  o.flags = OutlineFlags;
  return o;
}

std::unique_ptr<TFontFace> TFontFace::Create(std::string_view family, uint8_t style) {
  std::lock_guard lock(FontMutex());
  const auto [match, face] = Resolve(family, style);
  return std::make_unique<TFtFontFace>(face, match, style);
}

const TFtFontFace& SharedFontFace(std::string_view family, uint8_t style) {
  std::lock_guard lock(FontMutex());
  TFontCache& c = Cache();
  const auto key = std::make_pair(std::string(family), style);
  auto it = c.Shared.find(key);
  if (it == c.Shared.end()) {
    const auto [match, face] = Resolve(family, style);
    it = c.Shared.emplace(key, std::make_unique<TFtFontFace>(face, match, style)).first;
  }
  return *it->second;
}

std::vector<std::string> InstalledFontFamilies() {
  std::lock_guard lock(FontMutex());
  FcConfig* config = Config();
  std::vector<std::string> families;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(config, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (set) {
    // A face may list several family names (a family and its width variant): each counts.
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* s = nullptr;
      for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &s) == FcResultMatch; ++n)
        if (s && *s) families.emplace_back(reinterpret_cast<const char*>(s));
    }
    FcFontSetDestroy(set);
  }
  std::sort(families.begin(), families.end());
  families.erase(std::unique(families.begin(), families.end()), families.end());
  return families;
}

} // namespace dtp
