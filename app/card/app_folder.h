#pragma once
// The application's folder: where the picture folder "img/", the format previews and the
// help page "hilfe/index.htm" are found at run time, relative to the executable.

#include <string>

namespace dtp::card {

// The first of these that holds "img/": the folder named by KARTOLINO_ASSETS, "assets/"
// beside the executable (the build tree links it there), "../share/kartolino/" above it
// (installed). Ends with '/'; empty when none is found.
std::string AppFolder();
// The same search for an executable in `exeFolder`.
std::string AppFolderFor(const std::string& exeFolder);
// The folder of the running executable, ending with '/'.
std::string ExecutableFolder();

} // namespace dtp::card
