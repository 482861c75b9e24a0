#pragma once
// Helpers the shape base's files share; not for subclasses.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/model/document.h"
#include "engine/model/shape.h"
#include "engine/persistence/part_bundle.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace dtp::shape_detail {

inline void DeleteTemporaryStreams(TdtpDocument* doc, const TdtpShape& child) {
  if (!doc) return;
  std::vector<std::string> names;
  child.GetResourceNames(names);
  DeleteTemporaryParts(doc->Storage(), names);
}

} // namespace dtp::shape_detail
