#pragma once
// A filled and outlined polygon: vertices in millimetres in the shape's frame, turned into
// antialiased raster polygons in the pixels of the bitmap being painted, then filled,
// outlined (or edged with a hairline) and optionally stippled. The kinds differ only in
// where the vertices come from: stored point by point (StorePoints) or generated from the
// box before every use (GeneratePoints).
//
// Subclasses (the box kinds below, the line and the freehand shape) override
// GeneratePoints and may write the protected fields in their constructors and loaders;
// everything else goes through the setters.

#include <optional>
#include <string>
#include <string_view>

#include "engine/model/effect_shape.h"
#include "engine/model/vector_paths.h"
#include "platform/core/color.h"
#include "platform/raster/polygon32.h"

namespace dtp {

class TdtpPolygonShape : public TdtpEffectShape {
public:
  TdtpPolygonShape();
  ~TdtpPolygonShape() override;

  static std::string StaticClassName() { return "TdtpPolygonShape"; }
  std::string ClassName() const override { return StaticClassName(); }

  // --- vertex operations --------------------------------------------------------------
  // Bounding rectangle of all points; all zero when there are none.
  virtual TFloatRect GetPointBounds() const;
  // Moves and scales the points so that their bounds fill r; scales only between
  // rectangles of positive size.
  virtual void FitPoints(const TFloatRect& r);
  // Builds Points from the box; the base keeps what it has.
  virtual void GeneratePoints() {}
  virtual void TranslatePoints(float dx, float dy);
  virtual void ScalePoints(float sx, float sy);
  // Fresh points (unless stored), then fresh fill and outline polygons for the current
  // DeviceTransform.
  virtual void RebuildPolygons();
  // Appends to the last sub-path.
  virtual void AddPoint(TFloatPoint p);
  virtual void AddPointXY(float x, float y) { AddPoint({x, y}); }
  // Leaves one empty sub-path.
  virtual void ClearPoints();
  // Starts a new, empty sub-path.
  virtual void NewLine();

  // --- shape overrides ----------------------------------------------------------------
  void Clear() override;
  void Paint(TBitmap32& bitmap, const TDeviceContext& context) override;
  // A stored polygon scales with the box (not while edited in place); a generated one
  // regenerates. Nothing happens while either size, old or new, is not positive.
  void SetDocSize(float w, float h) override;
  bool SetPropertyByName(std::string_view name, std::string_view text) override;
  // Every new pixel mapping makes the raster polygons stale.
  void SetDeviceTransform(const TAffineMatrix& m) override;
  // The even-odd region of all contours in screen pixels.
  TPolygonRegion GetDeviceRegion() const override;
  // Room for vertices outside the box and for the outline.
  void AdjustMargins(float& left, float& top, float& bottom, float& right) const override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;

  // --- properties ---------------------------------------------------------------------
  const TFloatPath& Points() const { return m_Points; }
  const TPolygon32& FillPolygon() const { return m_FillPolygon; }
  // None after a rebuild without outline.
  const TPolygon32* OutlinePolygon() const {
    return m_OutlinePolygon ? &*m_OutlinePolygon : nullptr;
  }
  bool PolygonsStale() const { return m_PolygonsStale; }

  bool IsClosed() const { return m_IsClosed; }
  void SetIsClosed(bool v);
  // 0 draws a one-pixel edge instead of the outline; a negative width draws none.
  float OutlineWidth() const { return m_OutlineWidth; }
  void SetOutlineWidth(float w);
  int FillAlpha() const { return m_FillAlpha; }
  void SetFillAlpha(int a);
  TColor FillColor() const { return m_FillColor; }
  void SetFillColor(TColor c);
  TColor OutlineColor() const { return m_OutlineColor; }
  void SetOutlineColor(TColor c);
  float StippleSize() const { return m_StippleSize; }
  bool UseFill() const { return m_UseFill; }
  void SetUseFill(bool v);
  bool UseOutline() const { return m_UseOutline; }
  void SetUseOutline(bool v);
  bool UseStipple() const { return m_UseStipple; }
  void SetUseStipple(bool v);
  bool StorePoints() const { return m_StorePoints; }

protected:
  // Points regenerated from the box are derived data: const operations that need them
  // fresh (margins) refresh them through this.
  void RefreshGeneratedPoints() const;
  void PaintStipple(TBitmap32& bitmap);
  // Finishes a setter: raster polygons (when geometry changed), cache, margins, repaint,
  // notification.
  void PropertyChanged(bool geometry);

  TFloatPath m_Points;
  TPolygon32 m_FillPolygon;
  std::optional<TPolygon32> m_OutlinePolygon;
  bool m_PolygonsStale = false;
  bool m_IsClosed = true;
  float m_OutlineWidth = 0.5f;
  int m_FillAlpha = 255;
  TColor m_FillColor = 0xFF0000; // blue in 0x00BBGGRR
  TColor m_OutlineColor = clBlack;
  float m_StippleSize = 2;
  bool m_UseFill = true;
  bool m_UseOutline = true;
  bool m_UseStipple = false;
  bool m_StorePoints = false;
};

} // namespace dtp
