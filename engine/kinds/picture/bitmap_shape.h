#pragma once
// Raster pictures on a page. The picture lives in a resource the shape owns (an outside
// file, the card's storage or the XML), is decoded on demand and stretched into the box
// with the render's kernel. The snap bitmap shows a "Place image here" frame until it has
// a picture and fits a new picture into its area.

#include <memory>
#include <string>
#include <vector>

#include "engine/kinds/picture/picture_outline.h"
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
  // The outline the picture is cut to (poRectangle: the whole box). One undo record per
  // change; the value "Outline" in cards, left out for the rectangle.
  TPictureOutline Outline() const { return m_Outline; }
  void SetOutline(TPictureOutline value);

  void Paint(TBitmap32& bitmap, const TDeviceContext& context) override;
  void GetResourceNames(std::vector<std::string>& list) const override;
  void GetResources(std::vector<TdtpResource*>& list) const override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;
  int StorageMode() const override { return m_Image->Storage(); }
  void SetStorageMode(int value) override;
  void SetDocument(TdtpDocument* doc) override;
  bool SetPropertyByName(std::string_view name, std::string_view text) override;
  // A cut picture is drawn through its cache, where Paint may clear what lies outside.
  bool HasBitmapEffects() const override;
  bool AddOutlinePath(TFloatPath& path, float grow, float scale) const override;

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
  TPictureOutline m_Outline = poRectangle;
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
