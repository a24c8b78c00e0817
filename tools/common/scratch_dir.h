// A fresh folder for a run's own files, removed with everything in it when
// the object goes, unless it has been handed over; and removed too when an
// interrupt ends the tool (live_runs.h).
#pragma once

#include <filesystem>
#include <string>

class ScratchDir {
 public:
  // Named PREFIX-XXXXXX in the system's temporary folder.
  explicit ScratchDir(const std::string& prefix);
  // Named NAMEXXXXXX in `parent`, which is made if missing: on the same file
  // system as a folder the new one is to replace.
  ScratchDir(const std::filesystem::path& parent, const std::string& name);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // The folder is the caller's from now on (moved into place, or kept for
  // inspection): it is no longer removed.
  void release();

 private:
  std::filesystem::path path_;
};
