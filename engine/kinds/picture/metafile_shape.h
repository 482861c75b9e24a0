#pragma once
// Windows metafiles on a page: the file's bytes live in a resource the shape owns and are
// decoded on demand into a TMetafile, which plays its records onto the canvas the render
// gives the shape, scaled into its box. The shape can force its own pen and brush onto
// every record.

#include <memory>
#include <string>
#include <vector>

#include "engine/model/effect_shape.h"
#include "engine/persistence/resource.h"
#include "platform/canvas/canvas.h"
#include "platform/metafile/metafile.h"

namespace dtp {

// What the metafile resource decodes its bytes into.
class TMetafileObject : public TResourceObject {
public:
  std::unique_ptr<TMetafile> Metafile;
};

// The pen and brush values as card files store them: the window system's numbering of
// pen modes, pen styles and brush styles. Values the canvas cannot draw read as copy mode,
// solid pen and solid brush.
int PenModeToFile(TPenMode mode);
TPenMode PenModeFromFile(int64_t value);
TPenStyle PenStyleFromFile(int64_t value);
int BrushStyleToFile(TBrushStyle style);
TBrushStyle BrushStyleFromFile(int64_t value);

class TdtpExposedMetafile : public TdtpEffectShape {
public:
  TdtpExposedMetafile();
  ~TdtpExposedMetafile() override;

  static std::string StaticClassName() { return "TdtpExposedMetafile"; }
  std::string ClassName() const override { return StaticClassName(); }

  TdtpResource& Image() const { return *m_Image; }
  // The decoded metafile, decoding on demand; nullptr without data or when it does not
  // decode. Valid while the caller holds the resource's Lock.
  const TMetafile* Metafile() const;

  const TPen& Pen() const { return m_Pen; }
  void SetPen(const TPen& pen);
  // The brush's Bitmap always points at BrushBitmap (or is null without one).
  const TBrush& Brush() const { return m_Brush; }
  // Colour and style; the pattern is set through SetBrushBitmap.
  void SetBrush(const TBrush& brush);
  const TBitmap32* BrushBitmap() const { return m_BrushBitmap.get(); }
  // Copies the pattern in; nullptr removes it.
  void SetBrushBitmap(const TBitmap32* bitmap);
  bool OverrideBrush() const { return m_OverrideBrush; }
  void SetOverrideBrush(bool value);
  bool OverridePen() const { return m_OverridePen; }
  void SetOverridePen(bool value);

  bool UsesCanvas() const override { return true; }
  void PaintCanvas(TCanvas& canvas, const TDeviceContext& context) override;
  void GetResourceNames(std::vector<std::string>& list) const override;
  void GetResources(std::vector<TdtpResource*>& list) const override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;

private:
  // A file has just been loaded into Image: a shape without a size takes the metafile's.
  void MetafileLoaded();
  void PictureChanged();
  void AttachDocument() const;

  std::unique_ptr<TdtpResource> m_Image;
  TBrush m_Brush;
  std::unique_ptr<TBitmap32> m_BrushBitmap;
  TPen m_Pen;
  bool m_OverrideBrush = false;
  bool m_OverridePen = false;
};

} // namespace dtp
