#pragma once
// Raster pictures on a page. The picture lives in a resource the shape owns (an outside
// file, the card's storage or the XML), is decoded on demand and stretched into the box
// with the render's kernel. The snap bitmap shows a "Place image here" frame until it has
// a picture and fits a new picture into its area.

#include <memory>
#include <string>
#include <vector>

#include "engine/model/effect_shape.h"
#include "engine/persistence/bitmap_resource.h"
#include "engine/persistence/resource.h"

namespace dtp {

// Pictures are taken at 150 dots per inch when they size a shape.
inline constexpr float kPictureDotsPerMm = 5.9055118f;

class TdtpBitmapShape : public TdtpEffectShape {
public:
  TdtpBitmapShape();
  ~TdtpBitmapShape() override;

  static std::string StaticClassName() { return "TdtpBitmapShape"; }
  std::string ClassName() const override { return StaticClassName(); }

  TdtpBitmapResource& Image() const { return *m_Image; }

  void Paint(TBitmap32& bitmap, const TDeviceContext& context) override;
  void GetResourceNames(std::vector<std::string>& list) const override;
  void GetResources(std::vector<TdtpResource*>& list) const override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;
  int StorageMode() const override { return m_Image->Storage(); }
  void SetStorageMode(int value) override;
  void SetDocument(TdtpDocument* doc) override;

protected:
  // A file has just been loaded into Image: the shape takes the picture's size.
  virtual void PictureLoaded();
  // The decoded picture was replaced, set or cleared.
  void PictureChanged();
  // The picture's size in pixels, decoding it when needed; false without a picture (also
  // when it does not decode).
  bool PictureSize(int& width, int& height) const;

private:
  std::unique_ptr<TdtpBitmapResource> m_Image;
};

class TdtpSnapBitmap : public TdtpBitmapShape {
public:
  TdtpSnapBitmap();

  static std::string StaticClassName() { return "TdtpSnapBitmap"; }
  std::string ClassName() const override { return StaticClassName(); }

  // A point on the frame, its text or the picture selects the snap bitmap itself.
  bool HitTestDeep(TPoint p, TdtpShape*& shape) override;

protected:
  void PictureLoaded() override;
};

} // namespace dtp
