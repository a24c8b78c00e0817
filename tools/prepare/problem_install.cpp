#include "problem_install.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2

#include "live_runs.h"

namespace fs = std::filesystem;

namespace {

fs::path failedFolderOf(const fs::path& target) {
  return target.string() + ".failed";
}

}  // namespace

std::string stagingName(const fs::path& target) {
  return target.filename().string() + ".tmp-";
}

void openToReaders(const ScratchDir& staging) {
  fs::permissions(staging.path(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
}

void removeLeftovers(const fs::path& target) {
  const std::string prefix = stagingName(target);
  for (const auto& entry : fs::directory_iterator(target.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && name.rfind(prefix, 0) == 0) fs::remove_all(entry.path());
  }
}

void install(ScratchDir& staging, const fs::path& target) {
  // Ctrl-C waits until the new directory stands in place of the old one.
  const live_runs::Uninterrupted whole;
  if (!fs::exists(target)) {
    fs::rename(staging.path(), target);
    staging.release();
  } else if (renameat2(AT_FDCWD, staging.path().c_str(), AT_FDCWD, target.c_str(),
                       RENAME_EXCHANGE) != 0) {
    // No swap in one step on this file system: move the old one aside first.
    const fs::path previous = staging.path().string() + ".previous";
    fs::rename(target, previous);
    fs::rename(staging.path(), target);
    staging.release();
    fs::remove_all(previous);
  }
  // After a swap the previous directory stands in the staging folder, which
  // goes with it.
  fs::remove_all(failedFolderOf(target));
}

fs::path keepAside(ScratchDir& staging, const fs::path& target) {
  const fs::path failed = failedFolderOf(target);
  fs::remove_all(failed);
  fs::rename(staging.path(), failed);
  staging.release();
  return failed;
}
