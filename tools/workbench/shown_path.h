// Paths as the workbench prints them: relative to the current folder when
// they lie inside it, as the setter would type them.
#pragma once

#include <filesystem>
#include <string>

inline std::string shownPath(const std::filesystem::path& path) {
  std::error_code error;
  const auto here = std::filesystem::current_path(error);
  if (error) return path.string();
  const auto relative = std::filesystem::absolute(path).lexically_normal().lexically_relative(here);
  if (relative.empty() || *relative.begin() == "..") return path.string();
  return relative.string();
}
