#pragma once
// Single-line texts drawn from glyph outlines: the line is laid out by the glyph-outline
// engine into one polygon of 16.16 fixed millimetres in the shape's frame, reshaped by the
// kind (bent along an arc, waved, stretched onto four corners) and filled with
// antialiasing in the font colour. The outline is rebuilt on every relayout.
//
// The font is a shared reference of the document's font manager; a polygon text that has
// never had a document draws nothing and measures 0.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/font/font_engine.h"
#include "engine/kinds/text/outline_shaping.h"
#include "engine/kinds/text/text_base.h"

namespace dtp {

class TdtpWavyText;

class TdtpPolygonText : public TdtpTextBaseShape {
public:
  TdtpPolygonText();
  ~TdtpPolygonText() override;

  static std::string StaticClassName() { return "TdtpPolygonText"; }
  std::string ClassName() const override { return StaticClassName(); }

  // Reshapes the laid-out outline; (w, h) is the layout size before reshaping (16.16 mm).
  virtual void TransformOutline(TFixed /*w*/, TFixed /*h*/) {}
  // Lays Text out into TextOutline, reshapes and (for the normalised kinds) normalises it.
  // Without a document or a font name nothing happens.
  virtual void BuildOutline();

  // The document's font for the current name and style; nothing without a document.
  void UpdateFont();
  bool EnsureFont();

  uint8_t TransformMethod() const { return m_TransformMethod; }
  void SetTransformMethod(uint8_t v);
  bool Subdivide() const { return m_Subdivide; }
  bool Normalize() const { return m_Normalize; }
  double LayoutWidth() const { return m_LayoutWidth; }
  double LayoutHeight() const { return m_LayoutHeight; }
  TdtpFont* OutlineFont() const { return m_OutlineFont; }
  const TPolygon32& TextOutline() const { return m_TextOutline; }
  const TdtpGlyphPlacementList& Placements() const { return m_Placements; }

  // --- overrides --------------------------------------------------------------------------
  void Loaded() override;
  void Paint(TBitmap32& bitmap, const TDeviceContext& context) override;
  void SetDocument(TdtpDocument* doc) override;
  bool SetPropertyByName(std::string_view name, std::string_view text) override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;
  void PrepareFont() override { BuildOutline(); }
  void MeasureText(int start, int count, float& width, float& height) override;
  void Update() override;
  void GetSpanCharPositions(TdtpTextSpan& span, float dpm) override;

protected:
  TdtpGlyphPlacementList m_Placements;
  uint8_t m_TransformMethod = 0;
  bool m_Subdivide = false;
  bool m_Normalize = false;
  double m_LayoutWidth = 0;
  double m_LayoutHeight = 0;
  TdtpFont* m_OutlineFont = nullptr;
  TPolygon32 m_TextOutline;
};

// The line bent along a circular arc of 2 × CurveAngle degrees; with angle 0 it stays
// straight and its box hugs the ink. TransformMethod 0 bends every point, any other value
// turns each character rigidly.
class TdtpCurvedText : public TdtpPolygonText {
public:
  TdtpCurvedText();

  static std::string StaticClassName() { return "TdtpCurvedText"; }
  std::string ClassName() const override { return StaticClassName(); }

  float CurveAngle() const { return m_CurveAngle; }
  void SetCurveAngle(float a);

  void TransformOutline(TFixed w, TFixed h) override;
  bool SetPropertyByName(std::string_view name, std::string_view text) override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;

protected:
  float m_CurveAngle = 0;
};

// The parameters of one wave of a wavy text (mm). A wave is active when WaveLength > 0 and
// Amplitude is not 0. WaveShift comes only from a file.
class TWaveTransform {
public:
  explicit TWaveTransform(TdtpWavyText* owner = nullptr) : Owner(owner) {}
  virtual ~TWaveTransform() = default;

  TdtpWavyText* Owner = nullptr;

  float WaveLength() const { return m_WaveLength; }
  float WaveShift() const { return m_WaveShift; }
  float Amplitude() const { return m_Amplitude; }
  // Store and let the owner update; no undo record.
  void SetWaveLength(float l);
  void SetAmplitude(float a);
  TWaveParams Params() const { return {m_WaveLength, m_WaveShift, m_Amplitude}; }

  // Stores the three values as read, without updating the owner.
  virtual void LoadFromXml(xml::TXmlNode node);
  virtual void SaveToXml(xml::TXmlNode node) const;

protected:
  float m_WaveLength = 0;
  float m_WaveShift = 0;
  float m_Amplitude = 0;
};

// The outline displaced by a wave along x (WaveX, vertical displacement) and one along y
// (WaveY, horizontal displacement).
class TdtpWavyText : public TdtpPolygonText {
public:
  TdtpWavyText();
  ~TdtpWavyText() override;

  static std::string StaticClassName() { return "TdtpWavyText"; }
  std::string ClassName() const override { return StaticClassName(); }

  TWaveTransform& WaveX() const { return *m_WaveX; }
  TWaveTransform& WaveY() const { return *m_WaveY; }

  void TransformOutline(TFixed w, TFixed h) override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;

protected:
  std::unique_ptr<TWaveTransform> m_WaveY;
  std::unique_ptr<TWaveTransform> m_WaveX;
};

// The laid-out line stretched onto a quadrilateral whose corners (0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right; mm in the shape's frame) the user drags. The box is
// always the corners' bounding box, starting at the frame's origin; the em is the mean
// height of the left and right edges.
class TdtpProjectiveText : public TdtpPolygonText {
public:
  TdtpProjectiveText();

  static std::string StaticClassName() { return "TdtpProjectiveText"; }
  std::string ClassName() const override { return StaticClassName(); }

  const std::array<TFloatPoint, 4>& Corners() const { return m_Corners; }
  // Nothing for an index outside 0 … 3. Moves the corner and refits the box.
  void SetCorner(int i, TFloatPoint p);
  // Shifts the corners to the frame's origin and makes the box their bounding box,
  // scaling the stored font height with the box height.
  virtual void FitToPoints();

  void TransformOutline(TFixed w, TFixed h) override;
  float GetFontHeight() const override;
  void SetFontHeight(float x) override;
  void SetDocSize(float w, float h) override;
  void UpdateHandles() override;
  void ApplyDrag() override;
  // Its corners are dragged one by one.
  bool ScalesWithFont() const override { return false; }
  bool SetPropertyByName(std::string_view name, std::string_view text) override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;

protected:
  std::array<TFloatPoint, 4> m_Corners;
};

} // namespace dtp
