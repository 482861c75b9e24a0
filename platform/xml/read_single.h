#pragma once
// Single-precision values of the card file: a value beyond the float range reads as the
// default instead of turning into infinity (margins and pixel sizes derive from them).

#include <cmath>
#include <limits>
#include <string_view>

#include "platform/xml/xml.h"

namespace dtp {

inline float ReadSingle(xml::TXmlNode node, std::string_view name, float def) {
  const double v = node.ReadFloat(name, def);
  return std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v) : def;
}

} // namespace dtp
