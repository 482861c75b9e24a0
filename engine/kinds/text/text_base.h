#pragma once
// The effect shape that holds a text: the UTF-16 string, its font (face name, em height in
// millimetres, style bits, colour), alignment, automatic sizing, the division into spans
// (lines) and their layout, character positions for editing, and in-place editing with a
// line editor. It does not draw: the text shape draws through the platform's text output,
// the polygon texts through glyph outlines.
//
// For subclasses: MeasureText is the one operation every kind must provide. PrepareFont
// runs at the start of every BuildSpans. Update = Invalidate, Relayout, RebuildAll,
// Changed; a kind that keeps a shared font refreshes it first and then calls the base.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/effect_shape.h"
#include "platform/core/color.h"

namespace dtp {

class TdtpTextBaseShape;
class TdtpLineEdit;

// One line of a text: CharCount characters from the 1-based CharPos, its top-left (X, Y)
// in the shape's frame and its measured extent, all in millimetres.
class TdtpTextSpan {
public:
  explicit TdtpTextSpan(TdtpTextBaseShape* shape = nullptr) : Shape(shape) {}
  virtual ~TdtpTextSpan() = default;

  int32_t CharCount = 0;
  int32_t CharPos = 0;
  float Y = 0, X = 0;
  float Height = 0, Width = 0;
  TdtpTextBaseShape* Shape = nullptr;

  virtual void SaveToXml(xml::TXmlNode node) const;
  virtual void LoadFromXml(xml::TXmlNode node);
  // The span's characters of the shape's text (clamped to the text); empty without a shape.
  std::u16string SpanText() const;
};

struct TCharPosition {
  float X = 0, Y = 0;
};

class TdtpTextBaseShape : public TdtpEffectShape {
public:
  TdtpTextBaseShape();
  ~TdtpTextBaseShape() override;

  static std::string StaticClassName() { return "TdtpTextBaseShape"; }
  std::string ClassName() const override { return StaticClassName(); }

  // --- operations the kinds override ----------------------------------------------------
  virtual TdtpTextSpan* AddSpan();
  virtual void PrepareFont() {}
  virtual float LineHeight() { return GetFontHeight(); }
  // The extent in mm of `count` characters of Text from the 1-based `start`; count 0
  // measures the kind's empty request.
  virtual void MeasureText(int start, int count, float& width, float& height) = 0;
  virtual void Update();
  virtual std::string GetFontName() const { return m_FontName; }
  virtual void SetFontName(const std::string& name);
  virtual float GetFontHeight() const { return m_FontHeight; }
  virtual void SetFontHeight(float h);
  virtual uint8_t GetFontStyle() const { return m_FontStyle; }
  virtual void SetFontStyle(uint8_t bits);
  virtual TColor GetFontColor() const { return m_FontColor; }
  virtual void SetFontColor(TColor c);
  virtual void SetText(const std::u16string& text);
  virtual void BuildCharPositions();
  virtual void SetupMeasureFont(float /*dpm*/) {}
  virtual void GetSpanCharPositions(TdtpTextSpan& /*span*/, float /*dpm*/) {}

  // --- overrides of the shape base ------------------------------------------------------
  void EndEdit(bool accept) override;
  TFloatPoint GetPasteOffset() const override;
  void PaintSelection(TCanvas& canvas) override;
  void SetDocSize(float w, float h) override;
  bool SetPropertyByName(std::string_view name, std::string_view text) override;
  void BeginEdit() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char16_t& key) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void LoadFromXml(xml::TXmlNode node) override;
  void EditDblClick() override;
  void EditMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void SaveToXml(xml::TXmlNode node) const override;
  // A text is hit anywhere inside its box, between letters and inside an "o" too, as well
  // as on ink drawn outside it (a shadow).
  bool HitTest(TPoint p) override;
  bool HitTestDeep(TPoint p, TdtpShape*& shape) override;
  // While editing, the caret's place as well, so the view repaints it where it blinks.
  TRect GetScreenBounds() override;
  // A single-line text sized by its letters.
  bool ScalesWithFont() const override;
  // The letters as large as the rectangle's height allows, smaller when the line would be
  // wider than the rectangle; the box at the rectangle's top-left.
  void FitToInsertedRect(const TFloatRect& r) override;
  // Automatic sizing places the new box by the alignment; the side or corner opposite the
  // dragged handle stays where it was.
  void ApplyDrag() override;

  // --- properties -----------------------------------------------------------------------
  const std::u16string& Text() const { return m_Text; }
  uint8_t Alignment() const { return m_Alignment; } // 0 left, 1 right, 2 centred
  void SetAlignment(uint8_t a);
  uint8_t VertAlign() const { return m_VertAlign; } // 0 top, 1 centred, 2 bottom
  void SetVertAlign(uint8_t a);
  bool AutoSize() const { return m_AutoSize; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return m_WordWrap; }
  void SetWordWrap(bool v);
  float CharacterSpacing() const { return m_CharacterSpacing; }
  void SetCharacterSpacing(float v);
  float WordSpacing() const { return m_WordSpacing; }
  void SetWordSpacing(float v);
  bool UseKerning() const { return m_UseKerning; }
  void SetUseKerning(bool v);
  void SetBold(bool v);
  void SetItalic(bool v);
  bool IsBold() const { return (GetFontStyle() & 1) != 0; }
  bool IsItalic() const { return (GetFontStyle() & 2) != 0; }
  void SetFontSizePt(float points) { SetFontHeight(points * 25.4f / 72.0f); }
  float FontSizePt() const { return GetFontHeight() * 72.0f / 25.4f; }
  bool Multiline() const { return m_Multiline; }
  bool ScaleFontOnResize() const { return m_ScaleFontOnResize; }
  bool InAutoSize() const { return m_InAutoSize; }

  // --- layout -------------------------------------------------------------------------
  int SpanCount() const { return static_cast<int>(m_Spans.size()); }
  // Null out of range.
  TdtpTextSpan* Spans(int i) const;
  void Relayout();
  void PositionSpans();
  void BuildSpans();
  void GetTextExtent(float& width, float& height);

  // --- editing ------------------------------------------------------------------------
  const std::vector<TCharPosition>& CharPositions() const { return m_CharPositions; }
  const std::vector<int32_t>& CharSpan() const { return m_CharSpan; }
  TdtpLineEdit* Editor() const { return m_Editor.get(); }
  int CaretIndex() const { return m_CaretIndex; }
  int SelStart() const { return m_SelStart; }
  int SelLength() const { return m_SelLength; }
  bool CaretBlinkOff() const { return m_CaretBlinkOff; }
  // The caret's rectangle in client pixels while editing; empty otherwise.
  TRect CaretRect();
  // The caret position a navigation key leads to from `index`.
  int NavigateCaret(int index, uint16_t key) const;

protected:
  void ReadTextXml(xml::TXmlNode node);
  void WriteTextXml(xml::TXmlNode node) const;
  void ClearSpans() { m_Spans.clear(); }
  void WrapLine(int64_t start, int64_t end);
  void StopCaretTimer();
  // The letters as large as a box of w × h mm allows (the tighter side rules), shrunk once
  // more when the line still comes out wider.
  void FitLettersInto(float w, float h);
  // A single-line text sized by its letters keeps the centre of its box while it is edited
  // in place, and stays inside the area the document names for it (OnGetEditArea): its
  // letters shrink, all in proportion, as far as the text needs. BeginKeepingBox notes how
  // the edit began; KeepBox applies the rule to the current text.
  void BeginKeepingBox();
  void KeepBox();
  // A point of the shape's frame as the view's pixel while editing (mirrored as drawn).
  TPoint EditPixel(float x, float y) const;
  // The caret's line on the view, top to bottom; false when there is none.
  bool CaretLine(TPoint& top, TPoint& bottom);

  std::vector<std::unique_ptr<TdtpTextSpan>> m_Spans;
  bool m_AutoSize = true;
  bool m_InAutoSize = false;
  std::string m_FontName = "Arial";
  float m_FontHeight = 12;
  uint8_t m_FontStyle = 0;
  TColor m_FontColor = 0;
  std::u16string m_Text;
  uint8_t m_Alignment = 0;
  uint8_t m_VertAlign = 0;
  bool m_CaretBlinkOff = false;
  int32_t m_CaretIndex = 0;
  int m_CaretTimer = 0; // the host's timer id, 0 for none
  std::unique_ptr<TdtpLineEdit> m_Editor;
  std::u16string m_SavedText;
  bool m_KeepBox = false;
  TFloatPoint m_KeptCentre;
  std::optional<TFloatRect> m_KeptArea;
  float m_SavedFontHeight = 0;
  TFloatPoint m_SavedPosition;
  int32_t m_SelStart = 0, m_SelLength = 0;
  bool m_UseKerning = false;
  float m_WordSpacing = 0;
  float m_CharacterSpacing = 0;
  bool m_ScaleFontOnResize = true;
  std::vector<TCharPosition> m_CharPositions;
  std::vector<int32_t> m_CharSpan;
  bool m_Multiline = false;
  bool m_WordWrap = false;
};

} // namespace dtp
