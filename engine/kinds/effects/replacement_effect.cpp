#include "engine/kinds/effects/replacement_effect.h"

#include <algorithm>

#include "engine/kinds/effects/fill_kernels.h"

namespace dtp {

void TdtpReplacementEffect::SetReplace(TReplaceMode value) {
  if (value == m_Replace) return;
  m_Replace = value;
  Changed();
}

void TdtpReplacementEffect::LoadFromXml(xml::TXmlNode node) {
  TdtpEffect::LoadFromXml(node);
  // A byte; a value outside its range reads as the default.
  const int64_t replace = node.ReadInteger("Replace", 0);
  m_Replace = replace >= 0 && replace <= 255 ? static_cast<TReplaceMode>(replace)
                                             : TReplaceMode::RedChannel;
}

void TdtpReplacementEffect::SaveToXml(xml::TXmlNode node) const {
  TdtpEffect::SaveToXml(node);
  node.WriteInteger("Replace", static_cast<uint8_t>(m_Replace), 0);
}

TdtpReplacementEffect::TReplaceTarget
TdtpReplacementEffect::ReplaceTarget(TBitmap32& bitmap) const {
  TReplaceTarget t;
  if (!IsReplaceMode(m_Replace)) return t;
  const TBitmap32* mask = SourceBitmap(bitmap);
  if (!mask) return t;
  t.Bitmap = &bitmap;
  t.Mask = mask;
  // A mask from another turn of the chain has the bitmap's size; should it not, only the
  // pixels both have are written.
  t.Width = std::min(bitmap.Width(), mask->Width());
  t.Height = std::min(bitmap.Height(), mask->Height());
  return t;
}

void TdtpReplacementEffect::WriteFill(const TReplaceTarget& target, int y, int x,
                                      const TColor32* fill, int count) const {
  ActiveFillKernels().ReplaceSpan(fill, target.Mask->ScanLine(y) + x,
                                  target.Bitmap->ScanLine(y) + x, count, m_Replace);
}

} // namespace dtp
