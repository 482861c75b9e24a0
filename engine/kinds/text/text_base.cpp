/*
 * Implements the span's persistence and text slice, and the text shape's property setters,
 * name-based property assignment and XML persistence. Each setter returns early on an unchanged
 * value, records the old value for undo under the property's name, stores the new one and then
 * refreshes. Font, text, spacing and wrap changes go through Update; colour and alignment only
 * rebuild or reposition the spans already there. SetPropertyByName parses the text form of the
 * same names and routes it through those setters. Loading reads the effect shape's values first
 * and then the text block, in the order saving writes them, assigns fields directly without undo
 * records, and then either keeps stored spans or lays the text out afresh.
 */
#include "engine/kinds/text/text_base.h"

#include <algorithm>
#include <cmath>

#include "engine/model/document.h"
#include "engine/model/line_edit.h"
#include "platform/core/text.h"
#include "platform/xml/values.h"

namespace dtp {

// ---------------------------------------------------------------------------------------
// span

void TdtpTextSpan::SaveToXml(xml::TXmlNode node) const {
  node.WriteInteger("CharPos", CharPos, 0);
  node.WriteInteger("CharCount", CharCount, 0);
  node.WriteFloat("Width", Width, 0);
  node.WriteFloat("Height", Height, 0);
}

void TdtpTextSpan::LoadFromXml(xml::TXmlNode node) {
  // ReadInteger yields 64 bits; out-of-range values saturate instead of wrapping, so 3000000000
  // becomes 2147483647.
  const auto clampInt = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  CharPos = clampInt(node.ReadInteger("CharPos", 0));
  CharCount = clampInt(node.ReadInteger("CharCount", 0));
  Width = static_cast<float>(node.ReadFloat("Width", 0));
  Height = static_cast<float>(node.ReadFloat("Height", 0));
}

std::u16string TdtpTextSpan::SpanText() const {
  if (!Shape) return {};
  const std::u16string& text = Shape->Text();
  // A stored span may name characters the text no longer has.
  const int64_t n = static_cast<int64_t>(text.size());
  // CharPos is 1-based; both ends are clamped to 0 … n and last never precedes first. For "abc",
  // CharPos 3 and CharCount 5 give first 2 and last min(7, 3) = 3, so "c". Working in int64 keeps
  // CharPos - 1 + CharCount from overflowing.
  const int64_t first = std::clamp<int64_t>(int64_t{CharPos} - 1, 0, n);
  const int64_t last = std::clamp<int64_t>(int64_t{CharPos} - 1 + CharCount, first, n);
  return text.substr(static_cast<size_t>(first), static_cast<size_t>(last - first));
}

// ---------------------------------------------------------------------------------------
// construction and properties

TdtpTextBaseShape::TdtpTextBaseShape() {
  m_InsertCursor = crInsertText;
}

TdtpTextBaseShape::~TdtpTextBaseShape() {
  StopCaretTimer();
}

TdtpTextSpan* TdtpTextBaseShape::AddSpan() {
  m_Spans.push_back(std::make_unique<TdtpTextSpan>(this));
  return m_Spans.back().get();
}

TdtpTextSpan* TdtpTextBaseShape::Spans(int i) const {
  return i >= 0 && i < SpanCount() ? m_Spans[static_cast<size_t>(i)].get() : nullptr;
}

// Invalidate comes first so the old area is repainted, then the spans are rebuilt before the
// shape's outputs are rebuilt from them, and listeners hear of the change last.
void TdtpTextBaseShape::Update() {
  Invalidate();
  Relayout();
  RebuildAll();
  Changed();
}

void TdtpTextBaseShape::SetFontName(const std::string& name) {
  if (name == m_FontName) return;
  // The undo record is made before the field changes, so it carries the previous value.
  RecordUndo(ckProperty, "FontName", m_FontName);
  m_FontName = name;
  Update();
}

void TdtpTextBaseShape::SetFontHeight(float h) {
  if (h == m_FontHeight) return;
  // Comparison is exact, so any float difference, however small, records undo and relays out.
  RecordFloatUndo(ckProperty, "FontHeight", m_FontHeight);
  m_FontHeight = h;
  Update();
}

void TdtpTextBaseShape::SetFontStyle(uint8_t bits) {
  if (bits == m_FontStyle) return;
  RecordStyleUndo(ckProperty, "FontStyle", m_FontStyle);
  m_FontStyle = bits;
  Update();
}

void TdtpTextBaseShape::SetFontColor(TColor c) {
  if (c == m_FontColor) return;
  RecordIntegerUndo(ckProperty, "FontColor", static_cast<int64_t>(m_FontColor));
  m_FontColor = c;
  // A colour change does not alter layout, so only the drawing is rebuilt.
  Rebuild();
  Changed();
}

void TdtpTextBaseShape::SetText(const std::u16string& text) {
  if (text == m_Text) return;
  RecordUndo(ckProperty, "Text", Utf16ToUtf8(m_Text));
  m_Text = text;
  // The placeholder is shown exactly when the new text is empty.
  SetPlaceHolderVisible(text.empty());
  Update();
}

void TdtpTextBaseShape::SetAlignment(uint8_t a) {
  if (a == m_Alignment) return;
  RecordIntegerUndo(ckProperty, "Alignment", m_Alignment);
  m_Alignment = a;
  // Alignment moves existing spans without measuring them again.
  PositionSpans();
  RebuildAll();
}

void TdtpTextBaseShape::SetVertAlign(uint8_t a) {
  if (a == m_VertAlign) return;
  RecordIntegerUndo(ckProperty, "VertAlign", m_VertAlign);
  m_VertAlign = a;
  PositionSpans();
  RebuildAll();
  Changed();
}

void TdtpTextBaseShape::SetAutoSize(bool v) {
  if (v == m_AutoSize) return;
  RecordBooleanUndo(ckProperty, "AutoSize", m_AutoSize);
  // Turning automatic sizing on runs a full Update so the box refits to the text; turning it off
  // leaves the current box and layout as they are.
  Invalidate();
  m_AutoSize = v;
  if (v) Update();
}

void TdtpTextBaseShape::SetWordWrap(bool v) {
  if (v == m_WordWrap) return;
  RecordBooleanUndo(ckProperty, "WordWrap", m_WordWrap);
  m_WordWrap = v;
  Update();
  Changed();
}

void TdtpTextBaseShape::SetCharacterSpacing(float v) {
  if (v == m_CharacterSpacing) return;
  RecordFloatUndo(ckProperty, "CharacterSpacing", m_CharacterSpacing);
  m_CharacterSpacing = v;
  Update();
}

void TdtpTextBaseShape::SetWordSpacing(float v) {
  if (v == m_WordSpacing) return;
  RecordFloatUndo(ckProperty, "WordSpacing", m_WordSpacing);
  m_WordSpacing = v;
  Update();
}

void TdtpTextBaseShape::SetUseKerning(bool v) {
  if (v == m_UseKerning) return;
  RecordBooleanUndo(ckProperty, "UseKerning", m_UseKerning);
  m_UseKerning = v;
  Update();
}

void TdtpTextBaseShape::SetBold(bool v) {
  // Style bits are 1 bold, 2 italic, 4 underline and 8 strikeout, as the FontStyle parsing below
  // uses them.
  SetFontStyle(v ? GetFontStyle() | 1 : GetFontStyle() & ~1);
}

void TdtpTextBaseShape::SetItalic(bool v) {
  SetFontStyle(v ? GetFontStyle() | 2 : GetFontStyle() & ~2);
}

TFloatPoint TdtpTextBaseShape::GetPasteOffset() const {
  // A pasted copy moves down by one line; measuring may have to fetch the font first.
  return {0, const_cast<TdtpTextBaseShape*>(this)->LineHeight()};
}

bool TdtpTextBaseShape::SetPropertyByName(std::string_view name, std::string_view text) {
  const auto asBool = [&] {
    // True only when the first character is T, t, Y or y; "1" or empty text reads as false.
    return !text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
  };
  // Unparsable text leaves the property untouched, yet the name still counts as handled.
  const auto asFloat = [&](auto setter) {
    if (const auto v = xml::ParseFloat(text)) (this->*setter)(static_cast<float>(*v));
  };
  const auto asInt = [&](auto apply) {
    if (const auto v = xml::ParseInt(text)) apply(*v);
  };
  if (SameText(name, "AutoSize")) {
    SetAutoSize(asBool());
  } else if (SameText(name, "WordWrap")) {
    SetWordWrap(asBool());
  } else if (SameText(name, "UseKerning")) {
    SetUseKerning(asBool());
  } else if (SameText(name, "Text")) {
    SetText(Utf8ToUtf16(text));
  } else if (SameText(name, "FontName")) {
    SetFontName(std::string(text));
  } else if (SameText(name, "FontStyle")) {
    // Letters are read in any order and case; unknown characters are skipped and repeats are
    // harmless, so "bi" gives 3 and an empty string clears every bit.
    uint8_t bits = 0;
    for (const char c : text) {
      switch (c) {
      case 'B':
      case 'b':
        bits |= 1;
        break;
      case 'I':
      case 'i':
        bits |= 2;
        break;
      case 'U':
      case 'u':
        bits |= 4;
        break;
      case 'S':
      case 's':
        bits |= 8;
        break;
      default:
        break;
      }
    }
    SetFontStyle(bits);
  } else if (SameText(name, "FontHeight")) {
    asFloat(&TdtpTextBaseShape::SetFontHeight);
  } else if (SameText(name, "WordSpacing")) {
    asFloat(&TdtpTextBaseShape::SetWordSpacing);
  } else if (SameText(name, "CharacterSpacing")) {
    asFloat(&TdtpTextBaseShape::SetCharacterSpacing);
  } else if (SameText(name, "FontColor")) {
    asInt([this](int64_t v) { SetFontColor(static_cast<TColor>(v)); });
  } else if (SameText(name, "Alignment")) {
    asInt([this](int64_t v) { SetAlignment(static_cast<uint8_t>(v)); });
  } else if (SameText(name, "VertAlign")) {
    asInt([this](int64_t v) { SetVertAlign(static_cast<uint8_t>(v)); });
  } else {
    // Names not handled here go to the effect shape, whose result is returned as is.
    return TdtpEffectShape::SetPropertyByName(name, text);
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// persistence

void TdtpTextBaseShape::SaveToXml(xml::TXmlNode node) const {
  TdtpEffectShape::SaveToXml(node);
  WriteTextXml(node);
}

void TdtpTextBaseShape::WriteTextXml(xml::TXmlNode node) const {
  node.WriteString("Text", Utf16ToUtf8(m_Text), "");
  node.WriteFloat("FontHeight", m_FontHeight, 0);
  node.WriteBool("AutoSize", m_AutoSize, false);
  node.WriteInteger("Alignment", m_Alignment, 0);
  node.WriteBool("WordWrap", m_WordWrap, false);
  node.WriteInteger("VertAlign", m_VertAlign, 0);
  // The style bits are stored as four separate booleans inside a Font child element.
  xml::TXmlNode font = node.AddChild("Font");
  font.WriteString("Name", m_FontName, "");
  font.WriteColor("Color", m_FontColor, 0);
  font.WriteBool("Bold", (m_FontStyle & 1) != 0, false);
  font.WriteBool("Italic", (m_FontStyle & 2) != 0, false);
  font.WriteBool("Underline", (m_FontStyle & 4) != 0, false);
  font.WriteBool("Strikeout", (m_FontStyle & 8) != 0, false);
  node.WriteFloat("CharacterSpacing", m_CharacterSpacing, 0);
  node.WriteFloat("WordSpacing", m_WordSpacing, 0);
  node.WriteBool("UseKerning", m_UseKerning, false);
  for (const auto& span : m_Spans) span->SaveToXml(node.AddChild("Span"));
}

void TdtpTextBaseShape::LoadFromXml(xml::TXmlNode node) {
  TdtpEffectShape::LoadFromXml(node);
  ReadTextXml(node);
}

void TdtpTextBaseShape::ReadTextXml(xml::TXmlNode node) {
  const auto readSingle = [&](std::string_view name) {
    const double v = node.ReadFloat(name, 0);
    // Non-finite values or values beyond the float range read as 0, so the narrowing cast never
    // produces infinity.
    return std::isfinite(v) && std::fabs(v) <= 3.4e38 ? static_cast<float>(v) : 0.0f;
  };
  m_Text = Utf8ToUtf16(node.ReadString("Text", ""));
  m_FontHeight = readSingle("FontHeight");
  m_AutoSize = node.ReadBool("AutoSize", false);
  // Clamped before narrowing, so 300 reads as 255 and -1 as 0.
  m_Alignment = static_cast<uint8_t>(std::clamp<int64_t>(node.ReadInteger("Alignment", 0), 0, 255));
  m_WordWrap = node.ReadBool("WordWrap", false);
  m_VertAlign = static_cast<uint8_t>(std::clamp<int64_t>(node.ReadInteger("VertAlign", 0), 0, 255));
  // Without a Font element the defaults are Arial, colour 0 and no style; with one, a missing Name
  // reads as an empty string rather than Arial.
  if (const xml::TXmlNode font = node.FindChild("Font"); font.IsAssigned()) {
    m_FontName = font.ReadString("Name", "");
    m_FontColor = font.ReadColor("Color", 0);
    m_FontStyle = static_cast<uint8_t>(
        (font.ReadBool("Bold", false) ? 1 : 0) | (font.ReadBool("Italic", false) ? 2 : 0) |
        (font.ReadBool("Underline", false) ? 4 : 0) | (font.ReadBool("Strikeout", false) ? 8 : 0));
  } else {
    m_FontName = "Arial";
    m_FontColor = 0;
    m_FontStyle = 0;
  }
  m_CharacterSpacing = readSingle("CharacterSpacing");
  m_WordSpacing = readSingle("WordSpacing");
  m_UseKerning = node.ReadBool("UseKerning", false);
  // Spans are replaced, not appended; AddSpan ties each new span to this shape.
  m_Spans.clear();
  for (const xml::TXmlNode element : node.Elements("Span")) AddSpan()->LoadFromXml(element);
  // A stored layout is used as written.
  if (!m_Spans.empty())
    PositionSpans();
  else
    Relayout();
}

} // namespace dtp
