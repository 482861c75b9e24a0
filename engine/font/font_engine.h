#pragma once
// The glyph-outline engine: per font the glyphs made so far (metrics and flattened
// outlines in 16.16 fixed font units of an em of 1000, y down, baseline at 0), fonts
// shared by face name and style with explicit reference counts, a renderer that lays a
// string out into one polygon, and the font file the card carries as "Fonts.dat".
//
// Glyphs are made on first use from the installed face (platform/fonts) and kept while
// the font lives; glyphs read from a font file are used before the installed face is ever
// asked, so a card shows its own letters on a machine without its fonts.
//
// Per document: a font manager, its fonts, their glyphs and the font file belong to one
// document and are used by the thread that draws it; documents drawn at once on several
// threads have each their own. Only the installed faces behind them are shared, and those
// are guarded (platform/fonts/font_face.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster/fixed.h"
#include "platform/raster/polygon32.h"

namespace dtp {

class TFontFace;
class TdtpFont;
class TdtpFontManager;

// An owning list kept in the order of a compare event, searched by bisection.
template <class T> class TSortedList {
public:
  // -1, 0 or 1 for a before, equal to or after b.
  using TCompareEvent = std::function<int(const T* a, const T* b, int32_t context)>;

  virtual ~TSortedList() = default;

  bool Sorted = true;
  int32_t Context = 0;
  TCompareEvent OnCompare;

  // OnCompare, or the two addresses compared when there is none.
  virtual int Compare(const T* a, const T* b) const;
  // Sorted: inserted where Find places it; else appended. Returns the index.
  virtual int Add(std::unique_ptr<T> item);
  // Sorted: bisection, `index` the place to insert when not found; else a linear search
  // whose `index` is Count() when not found.
  virtual bool Find(const T* item, int& index) const;
  // Quicksort about the middle element, then Sorted := true.
  virtual void Sort();

  int Count() const { return static_cast<int>(m_Items.size()); }
  T* Items(int i) const { return m_Items[static_cast<size_t>(i)].get(); }
  void Insert(int i, std::unique_ptr<T> item);
  void Delete(int i);
  void Clear() { m_Items.clear(); }

protected:
  void QuickSort(int lo, int hi);
  std::vector<std::unique_ptr<T>> m_Items;
};

// One character of one font.
class TdtpGlyph {
public:
  uint16_t Code = 0; // the UTF-16 code unit; the list's sort key
  int32_t Advance = 0;
  int32_t AdvanceCopy = 0; // kept equal to Advance; stored in the font file
  int32_t OriginX = 0;     // left edge of the black box
  int32_t OriginY = 0;     // top of the black box above the baseline
  int32_t BlackBoxX = 0;
  int32_t BlackBoxY = 0;
  TdtpFont* Font = nullptr;
  // Contours in 16.16 font units, y down; none for a character without ink.
  std::unique_ptr<TPolygon32> Outline;

  // 1 when the contours' signed shoelace sum is positive, 2 when negative, 0 when zero or
  // without an outline (contours of fewer than three points count 0).
  int Orientation() const;
};

// Made once, in glyph.cpp; other element types include sorted_list.h.
extern template class TSortedList<TdtpGlyph>;

class TdtpGlyphList : public TSortedList<TdtpGlyph> {
public:
  TdtpGlyphList(); // orders by Code, unsigned
  TdtpGlyph* FindGlyph(uint16_t code) const;
};

// Adds the points of the quadratic curve a → (control b) → d, flattened to within 20 font
// units per half, to the contour (the start a is not added).
void FlattenQuad(TPolygon32::TContour& contour, TFixedPoint a, TFixedPoint b, TFixedPoint d);

// Builds a glyph's outline from the platform's outline records (see platform/fonts):
// contour by contour, lines and flattened splines, y negated. Data that does not start
// with a contour header of the right type, or whose records run past the data, gives no
// outline; the metrics are not touched.
void BuildGlyphOutline(std::span<const uint8_t> data, TdtpGlyph& glyph);

class TdtpFont {
public:
  TdtpFont(TdtpFontManager* manager, std::string faceName, uint8_t style);
  ~TdtpFont();

  TdtpGlyphList Glyphs;
  TdtpFontManager* Manager = nullptr;
  std::string FaceName;
  uint8_t Style = 0; // fsBold, fsItalic, fsUnderline, fsStrikeout
  std::unique_ptr<TFontFace> Handle;
  int32_t Ascent = 0;
  int32_t Descent = 0;
  int32_t RefCount = 0;
  // The part of RefCount that came with a font file rather than from a shape: it keeps
  // the font of a page not loaded yet, and is given back when the document is cleared.
  int32_t StoredRefCount = 0;

  // Opens the installed face (substituted when the name is not installed) once, and takes
  // Ascent and Descent from it. Raises "Unable to create font with name \"%s\"" when no
  // face can be had.
  void NeedHandle();
  // The glyph of the code unit, made on first use.
  TdtpGlyph* GetGlyph(uint16_t code);
  void LoadGlyph(TdtpGlyph& glyph);
  // (Ascent + Descent) × size ÷ 1000.
  double LineHeight(double size) const {
    return (static_cast<double>(Ascent) + Descent) * size / 1000.0;
  }
};

class TdtpFontManager {
public:
  TdtpFontManager();
  ~TdtpFontManager();

  std::vector<std::unique_ptr<TdtpFont>> Fonts;

  // None for an empty name. `current` comes back unchanged when name (case-sensitively)
  // and style match; otherwise it loses a reference, fonts nobody holds are purged, and
  // the first listed font of that name and style (or a new one) gains a reference.
  TdtpFont* AcquireFont(const std::string& faceName, uint8_t style, TdtpFont* current);
  void PurgeFonts();
  // A holder lets go of its font (none does nothing); fonts nobody holds are purged.
  void ReleaseFont(TdtpFont* font);
  // Gives back the references the font file brought and purges, for a document that
  // drops its pages: fonts still held by a shape stay.
  void ReleaseStoredReferences();

  // The font file: "FNT", version 256, the fonts with their glyphs, little-endian.
  std::vector<uint8_t> SaveToStream() const;
  // Appends the file's fonts to the list. A corrupt file raises "Font file is corrupt or
  // incorrect" and another version "Font file has unknown version"; either way nothing
  // is appended.
  void LoadFromStream(std::span<const uint8_t> data);
};

// One character as laid out: pen position and right end of its black box (16.16), and
// its contours in the output polygon (underline and strikeout bars included).
struct TdtpGlyphPlacement {
  int32_t Start = 0;
  int32_t End = 0;
  int FirstContour = 0;
  int ContourCount = 0;
};
using TdtpGlyphPlacementList = std::vector<TdtpGlyphPlacement>;

// Lays out one string with one font, in output units (millimetres for the text shapes).
class TdtpFontRenderer {
public:
  explicit TdtpFontRenderer(TdtpFont* font) : Font(font) {}

  TdtpFont* Font = nullptr;
  bool TightBounds = false;
  double CharSpacing = 0; // ems after every character
  double Size = 0;        // the em in output units
  double MaxSegment = 0;  // > 0: longer edges are split (output units, before scale)
  TdtpGlyphPlacementList* Placements = nullptr;

  double AscentHeight() const;
  double LineHeight() const;
  // positions[i] is where character i starts, positions[n] the end after the last spacing.
  void GetCharPositions(std::u16string_view text, std::vector<double>& positions) const;
  void MeasureText(std::u16string_view text, double& width, double& height) const;
  // Appends the string's contours, the pen starting at (x, y) (baseline), everything
  // scaled by `scale` output pixels per output unit. Only glyphs whose pen lies in the
  // 16.16 range are laid out: the line ends where the pen passes the range's end, or once
  // its contours hold limits::kMaxTextOutlinePoints points.
  void RenderText(std::u16string_view text, TPolygon32& polygon, double x, double y,
                  double scale) const;
};

} // namespace dtp
