#pragma once
// Text drawn with the platform's text output: measured at 300 dots per inch in
// millimetres, drawn at the cache's resolution in the largest whole-pixel size that fits
// the measured box, and turned into coverage of the font colour. The text block (memo)
// is this shape with several lines; the polygon memo draws the same block from glyph
// outlines instead.

#include <memory>
#include <string>

#include "engine/kinds/text/text_base.h"
#include "engine/persistence/widestring_list.h"
#include "platform/fonts/font_face.h"

namespace dtp {

class TdtpFont;

class TdtpTextShape : public TdtpTextBaseShape {
public:
  TdtpTextShape();

  static std::string StaticClassName() { return "TdtpTextShape"; }
  std::string ClassName() const override { return StaticClassName(); }

  void Paint(TBitmap32& bitmap, const TDeviceContext& context) override;
  void PrepareFont() override;
  void MeasureText(int start, int count, float& width, float& height) override;
  void SetupMeasureFont(float dpm) override;
  void GetSpanCharPositions(TdtpTextSpan& span, float dpm) override;

  // Sizes `font` to the largest whole-pixel height whose extent of `text` fits the span's
  // box at `dpm` pixels per millimetre; returns the x offset (mm) that Alignment gives.
  float FitFont(TTextFont& font, std::u16string_view text, const TdtpTextSpan& span,
                float dpm) const;

  // The measuring font (the em at 300 dots per inch), one per thread: documents measured on
  // different threads at once never see each other's size or name.
  static TTextFont& MeasureFont();
};

// A block of lines drawn with the platform's text output; Enter starts a new line.
class TdtpMemoShape : public TdtpTextShape {
public:
  TdtpMemoShape();

  static std::string StaticClassName() { return "TdtpMemoShape"; }
  std::string ClassName() const override { return StaticClassName(); }

  // The text split into lines; changing them sets the text (with its undo record).
  TvqWidestringList& Lines() { return m_Lines; }
  void LinesChanged();

  void SetText(const std::u16string& text) override;
  void LoadFromXml(xml::TXmlNode node) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;

private:
  void MirrorLines(const std::u16string& text);
  TvqWidestringList m_Lines;
};

// The same block drawn from glyph outlines of the document's shared fonts.
class TdtpPolygonMemo : public TdtpMemoShape {
public:
  TdtpPolygonMemo();
  ~TdtpPolygonMemo() override;

  static std::string StaticClassName() { return "TdtpPolygonMemo"; }
  std::string ClassName() const override { return StaticClassName(); }

  void UpdateFont();
  bool EnsureFont();
  TdtpFont* OutlineFont() const { return m_OutlineFont; }

  void Loaded() override;
  void SetDocument(TdtpDocument* doc) override;
  void Update() override;
  void PrepareFont() override {}
  void SetupMeasureFont(float /*dpm*/) override {}
  float LineHeight() override;
  void MeasureText(int start, int count, float& width, float& height) override;
  void GetSpanCharPositions(TdtpTextSpan& span, float dpm) override;
  void Paint(TBitmap32& bitmap, const TDeviceContext& context) override;

private:
  TdtpFont* m_OutlineFont = nullptr;
};

} // namespace dtp
