#pragma once
// The clip-art of the picture folder: pictures built from computed outlines and written as
// EMF or WMF files.

#include <filesystem>

namespace clipart {

// Writes every clip-art picture into `dir`; returns how many.
int WriteAll(const std::filesystem::path& dir);

} // namespace clipart
