/*
 * Creates a folder with mkdtemp, registers it with live_runs for removal on an interrupt, and
 * deletes it on destruction unless release() has emptied path_.
 */
#include "scratch_dir.h"

#include <stdlib.h>  // mkdtemp

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "live_runs.h"

namespace fs = std::filesystem;

namespace {

fs::path freshFolder(std::string pattern) {
  pattern += "XXXXXX";
  // mkdtemp overwrites the six X's in place, so pattern then holds the real name.
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot create a folder " + pattern + ": " + std::strerror(errno));
  return pattern;
}

}  // namespace

ScratchDir::ScratchDir(const std::string& prefix)
    : path_(freshFolder((fs::temp_directory_path() / prefix).string() + "-")) {
  live_runs::removeOnInterrupt(path_);
}

ScratchDir::ScratchDir(const fs::path& parent, const std::string& name) {
  fs::create_directories(parent);
  path_ = freshFolder((parent / name).string());
  live_runs::removeOnInterrupt(path_);
}

ScratchDir::~ScratchDir() {
  if (path_.empty()) return;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
  live_runs::keepOnInterrupt(path_);
}

void ScratchDir::release() {
  live_runs::keepOnInterrupt(path_);
  path_.clear();
}
