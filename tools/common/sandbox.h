// Runs a program in a sandbox made by bubblewrap: a process namespace of its
// own, which ends, every process in it, when the program ends; no network;
// the system's programs and libraries read-only and nothing else of the file
// system but the program itself and its work folder, the one place it can
// write. Inside, sandbox_launch starts the program under its limits and
// measures it by its own wait4, so its CPU time and peak memory are exactly
// the program's, as for a run outside.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "process_run.h"

class Sandbox {
 public:
  // bubblewrap at `bwrap`, sandbox_launch at `launcher`.
  Sandbox(std::filesystem::path bwrap, std::filesystem::path launcher);
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // The system's bubblewrap and the sandbox_launch beside this program.
  static const Sandbox& system();

  // Whether a sandbox starts here: tried once, on the first call.
  bool available() const;

  // Runs `spec` in the sandbox, its workDir (the current folder when empty)
  // bound writable at its own path. Where no sandbox starts, or the program
  // starts through a launcher (an emulator, which needs the user's own
  // files), it runs in a process group of its own instead, as outside; the
  // first time for want of a sandbox, after one warning on standard error.
  ProcessEnd run(const ProcessSpec& spec) const;

 private:
  ProcessEnd runInside(const ProcessSpec& spec) const;
  void warnOnce() const;

  std::filesystem::path bwrap_, launcher_;
  mutable std::once_flag tried_, warned_;
  mutable bool works_ = false;
  mutable std::string whyNot_;
};
