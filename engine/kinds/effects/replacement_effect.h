#pragma once
// The base of the fill effects: paints a fill colour into the bitmap through a mask (the
// bitmap that Source names), weighted by Replace (replace_mode.h):
//   RedChannel, GreenChannel, BlueChannel  coverage from that channel of the mask, alpha
//                                          weight its alpha;
//   Alpha    coverage 255 wherever the mask has alpha, alpha weight its alpha;
//   Covered  coverage and alpha weight 255 wherever the mask has alpha;
//   others   (a number above 4 from a card) the bitmap is left unchanged.
// Where coverage and alpha weight are both set, the fill replaces the pixel (merged over it
// for a partial coverage) and takes the fill's alpha scaled by the alpha weight, so the
// shape keeps its outline and the fill takes over its colours.

#include <cstdint>

#include "engine/kinds/effects/replace_mode.h"
#include "engine/model/effect.h"

namespace dtp {

class TdtpReplacementEffect : public TdtpEffect {
public:
  static std::string StaticClassName() { return "TdtpReplacementEffect"; }
  std::string ClassName() const override { return StaticClassName(); }

  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;

  TReplaceMode Replace() const { return m_Replace; }
  void SetReplace(TReplaceMode value);

protected:
  // Everything a subclass needs to write fill rows: the mask for this chain run and the
  // part of the bitmap it covers. Empty (Valid false) when the mask does not exist or
  // Replace changes nothing.
  struct TReplaceTarget {
    TBitmap32* Bitmap = nullptr;
    const TBitmap32* Mask = nullptr;
    int Width = 0;  // columns present in both bitmaps
    int Height = 0; // rows present in both
    bool Valid() const { return Mask && Width > 0 && Height > 0; }
  };
  TReplaceTarget ReplaceTarget(TBitmap32& bitmap) const;
  // Writes `count` fill colours into row y from column x on by the replacement rule.
  void WriteFill(const TReplaceTarget& target, int y, int x, const TColor32* fill, int count) const;

  TReplaceMode m_Replace = TReplaceMode::Alpha;
};

} // namespace dtp
