// What a tool has going that must not outlive it: the programs it runs and
// its scratch folders. runProcess and ScratchDir keep this record up to date
// by themselves. A tool that calls endRunsOnInterrupt() at its start answers
// SIGINT and SIGTERM by ending every run, waiting for each to be gone,
// removing every folder, saying so on standard error, and then ending by that
// same signal.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>

namespace live_runs {

// Starts the thread that waits for SIGINT and SIGTERM, which every thread of
// the tool then leaves to it. Call it first in main, before any other thread
// exists. Throws std::system_error when the thread cannot start.
void endRunsOnInterrupt();

// True once an interrupt has come.
bool interrupted();

// Where a thread goes that finds its work cut short by an interrupt: it
// waits there for the interrupt's handling to end the tool.
[[noreturn]] void awaitTheEnd();

// How an interrupt ends a run.
enum class Ending {
  Kill,     // SIGKILL to it (and to its group, when it has one of its own)
  Forward,  // the same signal, and a wait: a tool that cleans up after itself
};

// One process on the record, from its start until it is gone.
class Run {
 public:
  // Forks a child and records it in one step, so that no interrupt comes in
  // between; `ownGroup`: the child makes a group (or session) of its own,
  // which an interrupt kills with it. In the child, pid() is 0 and nothing
  // else may be done but exec or _exit.
  // After an interrupt nothing is forked: the caller waits in awaitTheEnd().
  static Run fork(bool ownGroup, Ending ending);
  // Records a process that is not a child, by a descriptor of it (pidfd),
  // which an interrupt kills.
  static Run watch(int processHandle);

  Run(Run&& other) noexcept : id_(other.id_), pid_(other.pid_) { other.id_ = 0; }
  Run& operator=(Run&&) = delete;
  ~Run() { ended(); }

  pid_t pid() const { return pid_; }  // -1 when fork failed (see errno)
  // Takes the run off the record: call it once the process is known to have
  // ended, before a child is reaped (its number is free again after that).
  void ended();

 private:
  Run(std::uint64_t id, pid_t pid) : id_(id), pid_(pid) {}
  std::uint64_t id_;
  pid_t pid_;
};

// A scratch folder (or a file) on the record: removed on an interrupt,
// unless taken off first (removed already, or handed over).
void removeOnInterrupt(const std::filesystem::path& path);
void keepOnInterrupt(const std::filesystem::path& path);

// While one lives, an interrupt waits before it ends anything: for a step
// that must not be cut in two (a folder moved into place in two renames).
// Made after an interrupt, it waits in awaitTheEnd() instead.
class Uninterrupted {
 public:
  Uninterrupted();
  ~Uninterrupted();
  Uninterrupted(const Uninterrupted&) = delete;
  Uninterrupted& operator=(const Uninterrupted&) = delete;
};

// Makes `folder` and its missing parents, but never once an interrupt has
// removed the folders on the record (it waits in awaitTheEnd() instead): the
// way to make a folder inside one of them while runs go on in parallel.
void makeFolder(const std::filesystem::path& folder);

}  // namespace live_runs
