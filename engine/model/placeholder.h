#pragma once
// A ready-made group of a white rectangle and the centred words "Place image here", put in
// front of a shape's children while the shape has nothing of its own to show.

#include <string>

#include "engine/model/effect_shape.h"

namespace dtp {

// Gives `owner` the placeholder's two Fixed children, a white rectangle of width × height mm
// and the centred words inset by 2 mm, then fits the owner to them. The picture frame
// builds the same pair at its own size.
void AddPlaceHolderChildren(TdtpShape& owner, float width, float height);

class TdtpPlaceHolder : public TdtpGroupShape {
public:
  TdtpPlaceHolder();
  static std::string StaticClassName() { return "TdtpPlaceHolder"; }
  std::string ClassName() const override { return StaticClassName(); }
};

} // namespace dtp
