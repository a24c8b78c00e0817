#include "scratch_dir.h"

#include <stdlib.h>  // mkdtemp

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

fs::path freshFolder(std::string pattern) {
  pattern += "XXXXXX";
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot create a folder " + pattern + ": " + std::strerror(errno));
  return pattern;
}

}  // namespace

ScratchDir::ScratchDir(const std::string& prefix)
    : path_(freshFolder((fs::temp_directory_path() / prefix).string() + "-")) {}

ScratchDir::ScratchDir(const fs::path& parent, const std::string& name) {
  fs::create_directories(parent);
  path_ = freshFolder((parent / name).string());
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}
