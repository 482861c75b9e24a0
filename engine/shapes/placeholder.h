#pragma once
// A ready-made group of a white rectangle and the centred words "Place image here", put in
// front of a shape's children while the shape has nothing of its own to show.

#include <string>

#include "engine/shapes/effect_shape.h"

namespace dtp {

class TdtpPlaceHolder : public TdtpGroupShape {
public:
  TdtpPlaceHolder();
  static std::string StaticClassName() { return "TdtpPlaceHolder"; }
  std::string ClassName() const override { return StaticClassName(); }
};

} // namespace dtp
