#pragma once
// A picture fill: the texture tiled at its own resolution, or one copy stretched over the
// shape, covering it (centred, the overflow cut off) or inside it whole (transparent
// around), written through the mask by the replacement rule. The picture is a resource kept
// in any of its storage modes; whatever changes the picture repaints the shape.

#include <memory>
#include <string>
#include <vector>

#include "engine/kinds/effects/replacement_effect.h"
#include "engine/model/picture_fit.h"
#include "engine/persistence/bitmap_resource.h"
#include "engine/persistence/resource.h"

namespace dtp {

class TdtpTextureEffect : public TdtpReplacementEffect {
public:
  TdtpTextureEffect();
  ~TdtpTextureEffect() override;

  static std::string StaticClassName() { return "TdtpTextureEffect"; }
  std::string ClassName() const override { return StaticClassName(); }

  // Does nothing without an owning shape, a mask or a picture, and when the tile would
  // have no pixels or more than a picture may have. A picture that does not decode is
  // reported once through the shape and left out.
  void Apply(TBitmap32& bitmap, const TDeviceContext& context) override;
  void SetShape(TdtpEffectShape* shape) override;
  // The container part of a texture kept in the archive.
  void GetResourceNames(std::vector<std::string>& list) const override;
  void GetResources(std::vector<TdtpResource*>& list) const override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;
  // The values through XML, then the picture through the resource's own copy, so that a
  // texture kept in the archive gets a part of its own instead of sharing the source's.
  void Assign(const TdtpEffect& source) override;

  float OffsetX() const { return m_OffsetX; }
  void SetOffsetX(float value);
  float OffsetY() const { return m_OffsetY; }
  void SetOffsetY(float value);
  // The picture's own resolution in dots per mm (tiled textures).
  float RenderDpm() const { return m_RenderDpm; }
  void SetRenderDpm(float value);
  // Tiled is the fit Tile; switching it off stretches.
  bool Tiled() const { return m_Fit == TPictureFit::Tile; }
  void SetTiled(bool value);
  // A card without the value has Tile or Stretch as its Tiled flag says.
  TPictureFit Fit() const { return m_Fit; }
  void SetFit(TPictureFit value);
  // The picture. Loading a file into it (a missing file raises "File does not exist: %s"
  // from the resource), setting or clearing its picture calls Changed.
  TdtpBitmapResource& Texture() const;

private:
  // The resource reaches the document's container through the shape's document, which
  // the shape may get after the effect joined it.
  void AttachDocument() const;

  float m_OffsetX = 0;
  float m_OffsetY = 0;
  float m_RenderDpm = 5.9055118f;
  std::unique_ptr<TdtpBitmapResource> m_Texture;
  TPictureFit m_Fit = TPictureFit::Tile;
  bool m_ErrorReported = false;
};

} // namespace dtp
