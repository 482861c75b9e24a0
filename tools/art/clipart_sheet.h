#pragma once
// A contact sheet of the picture folder's clip-art: every metafile under the folder drawn
// into a grid with its category and name beneath, so a person can look at all of it at once.

#include <filesystem>

namespace clipart {

// Writes the sheet of every .emf/.wmf below `dir` (sorted by path) as a PNG; returns how
// many pictures it shows.
int WriteContactSheet(const std::filesystem::path& dir, const std::filesystem::path& png);

} // namespace clipart
