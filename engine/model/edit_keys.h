#pragma once
// The keys that end an in-place edit session the same way for every kind that has one:
// Esc and Cancel give the session up, Tab, Return, Execute and F2 keep what it did.

#include <cstdint>
#include <optional>

#include "platform/host/host.h"

namespace dtp {

// True to keep the session's result, false to give it up; none for any other key.
inline std::optional<bool> EditEndKey(uint16_t key) {
  switch (key) {
  case vkEscape:
  case vkCancel:
    return false;
  case vkTab:
  case vkReturn:
  case vkExecute:
  case vkF2:
    return true;
  default:
    return std::nullopt;
  }
}

} // namespace dtp
