#pragma once
// The occasions cards are made for: the templates and the greetings are filed under them,
// and the gallery and the greeting chooser list them in this order. The names are stored in
// the files as written here (German); the window shows them translated.

#include <string_view>

namespace dtp::card {

constexpr int kOccasionCount = 16;

// The name of occasion `index` (0 … 15); raises EDtpError outside.
const char* OccasionName(int index);
// The index of the occasion stored as `name` (exact spelling), or -1.
int OccasionIndex(std::string_view name);

} // namespace dtp::card
