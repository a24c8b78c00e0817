/*
 * Asks Linux's /proc/self/exe link for the executable's path, then drops the file name.
 */
#include "own_folder.h"

namespace fs = std::filesystem;

fs::path ownFolder(const char* argv0) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) self = fs::absolute(argv0);
  return self.parent_path();
}
