#pragma once
// Raster pictures on a page. The picture lives in a resource the shape owns (an outside
// file, the card's storage or the XML), is decoded on demand and drawn into the box with the
// render's kernel, stretched, covering the box (cropped) or letterboxed as its fit says. The
// snap bitmap shows a "Place image here" frame until it has a picture; a new picture takes
// its area, or (covering or letterboxed) its very box.
//
// Editing a picture in place (a double-click) chooses its crop: a drag moves the visible
// part, the wheel zooms it, Enter or a click outside keeps it as one undo step, Esc gives it
// back.

#include <memory>
#include <string>
#include <vector>

#include "engine/kinds/picture/picture_outline.h"
#include "engine/model/effect_shape.h"
#include "engine/model/picture_fit.h"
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

  // Stretch (what a card without the value has), Fill or Fit; Tile is no picture's and
  // reads as Stretch.
  TPictureFit Fit() const { return m_Fit; }
  void SetFit(TPictureFit value);
  // Which part a covering picture shows (kept, and unused, under the other fits).
  const TPictureCrop& Crop() const { return m_Crop; }
  // Clamped into range first.
  void SetCrop(const TPictureCrop& value);
  // Moves the picture by (`dx`, `dy`) mm of the shape's frame under its box, as far as it
  // still covers the box; nothing without a picture or outside Fill.
  void PanCrop(float dx, float dy);
  // Zooms the covering picture by `factor` about the visible part's middle.
  void ZoomCrop(float factor);

  // The crop session.
  void BeginEdit() override;
  void EndEdit(bool commit) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void EditMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void EditMouseMove(TShiftState shift, int x, int y) override;
  void EditMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  // During the session the whole picture's outline shows where the hidden part lies.
  void PaintSelection(TCanvas& canvas) override;
  // Wheel notches (positive away from the user) during the session zoom the crop; false
  // outside it, where the wheel belongs to the view.
  bool EditMouseWheel(int steps);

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
  TPictureFit m_Fit = TPictureFit::Stretch;
  TPictureCrop m_Crop;
  // The crop session: the values it started from, and the drag's last point (mm of the
  // shape's frame) while the button is down.
  TPictureFit m_EditFit = TPictureFit::Stretch;
  TPictureCrop m_EditCrop;
  bool m_Cropping = false;
  bool m_Panning = false;
  TFloatPoint m_PanFrom;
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
