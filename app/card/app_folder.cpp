/*
 * Finds the folder holding the program's pictures and help. It starts from the running
 * executable's folder, read from /proc/self/exe or else the working folder, and takes the first
 * candidate with an "img" folder, after the one KARTOLINO_ASSETS names.
 */
#include "app/card/app_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace dtp::card {

namespace fs = std::filesystem;

namespace {

std::string WithSlash(const fs::path& p) {
  std::string s = p.lexically_normal().string();
  // Normalising first means a path that already ends in '/' gets no second one, and an empty path
  // becomes "/".
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

bool HoldsAssets(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder / "img", ec);
}

} // namespace

std::string ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return WithSlash(fs::current_path(ec));
  return WithSlash(exe.parent_path());
}

std::string AppFolder() {
  return AppFolderFor(ExecutableFolder());
}

std::string AppFolderFor(const std::string& exeFolder) {
  if (const char* env = std::getenv("KARTOLINO_ASSETS"); env && *env && HoldsAssets(env))
    return WithSlash(env);
  const fs::path exe = exeFolder;
  for (const fs::path& candidate : {exe / "assets", exe / ".." / "share" / "kartolino"})
    if (HoldsAssets(candidate)) return WithSlash(candidate);
  return {};
}

} // namespace dtp::card
