#include "live_runs.h"

#include <errno.h>  // program_invocation_short_name
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "process_handle.h"

namespace fs = std::filesystem;

namespace live_runs {
namespace {

// How long an interrupt waits for the runs it ended to be gone: far longer
// than a killed process or a tool cleaning up needs, so only a process that
// cannot end (stuck in the kernel) is left behind.
constexpr auto kLongestEnding = std::chrono::seconds(30);
constexpr int kRemovalAttempts = 5;

struct Entry {
  pid_t pid = -1;   // a child, or -1
  int handle = -1;  // or a descriptor of a process
  bool ownGroup = false;
  Ending ending = Ending::Kill;
};

struct Record {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::uint64_t, Entry> runs;
  std::multiset<fs::path> removals;  // folders and files
  std::uint64_t nextId = 1;
  int uninterrupted = 0;  // steps that an interrupt waits for
  bool interrupted = false;
};

// Never destroyed: the interrupt's thread may use it while the tool exits.
Record& record() {
  static Record* const theRecord = new Record;
  return *theRecord;
}

void end(const Entry& run, int signal) {
  if (run.handle >= 0) {
    signalByHandle(run.handle, SIGKILL);
  } else if (run.ending == Ending::Forward) {
    kill(run.pid, signal);
  } else {
    // The child itself too: its group may not be made yet.
    if (run.ownGroup) kill(-run.pid, SIGKILL);
    kill(run.pid, SIGKILL);
  }
}

sigset_t interruptSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

[[noreturn]] void endTheTool(int signal) {
  std::fprintf(stderr, "%s: interrupted: every run ended and its scratch folders removed\n",
               program_invocation_short_name);
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);
}

void handleInterrupt() {
  const sigset_t signals = interruptSignals();
  int signal = 0;
  while (sigwait(&signals, &signal) != 0) {
  }
  Record& r = record();
  std::unique_lock<std::mutex> lock(r.mutex);
  r.interrupted = true;
  r.changed.wait(lock, [&] { return r.uninterrupted == 0; });
  for (const auto& [id, run] : r.runs) end(run, signal);
  r.changed.wait_for(lock, kLongestEnding, [&] { return r.runs.empty(); });
  // From here on the lock is held until the end, so that no folder is made
  // anew (makeFolder); a file a thread still puts in one can make a removal
  // fail, and then it is tried again.
  for (const fs::path& path : r.removals) {
    std::error_code failed;
    for (int attempt = 0; attempt < kRemovalAttempts; ++attempt) {
      fs::remove_all(path, failed);
      if (!failed) break;
    }
  }
  endTheTool(signal);
}

}  // namespace

void endRunsOnInterrupt() {
  const sigset_t signals = interruptSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread(handleInterrupt).detach();
}

bool interrupted() {
  Record& r = record();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.interrupted;
}

void awaitTheEnd() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

Run Run::fork(bool ownGroup, Ending ending) {
  Record& r = record();
  std::unique_lock<std::mutex> lock(r.mutex);
  if (r.interrupted) {
    lock.unlock();
    awaitTheEnd();
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    lock.release();  // the child's copy of the lock is left alone
    return Run(0, 0);
  }
  if (pid < 0) return Run(0, -1);
  const std::uint64_t id = r.nextId++;
  r.runs[id] = Entry{pid, -1, ownGroup, ending};
  return Run(id, pid);
}

Run Run::watch(int processHandle) {
  Record& r = record();
  std::lock_guard<std::mutex> lock(r.mutex);
  const std::uint64_t id = r.nextId++;
  Entry entry;
  entry.handle = processHandle;
  if (r.interrupted) end(entry, SIGKILL);
  r.runs[id] = entry;
  return Run(id, -1);
}

void Run::ended() {
  if (id_ == 0) return;
  Record& r = record();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.runs.erase(id_);
  id_ = 0;
  r.changed.notify_all();
}

void removeOnInterrupt(const fs::path& path) {
  Record& r = record();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.removals.insert(path);
}

void keepOnInterrupt(const fs::path& path) {
  Record& r = record();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (auto it = r.removals.find(path); it != r.removals.end()) r.removals.erase(it);
}

Uninterrupted::Uninterrupted() {
  Record& r = record();
  std::unique_lock<std::mutex> lock(r.mutex);
  if (r.interrupted) {
    lock.unlock();
    awaitTheEnd();
  }
  ++r.uninterrupted;
}

Uninterrupted::~Uninterrupted() {
  Record& r = record();
  std::lock_guard<std::mutex> lock(r.mutex);
  --r.uninterrupted;
  r.changed.notify_all();
}

void makeFolder(const fs::path& folder) {
  Record& r = record();
  std::unique_lock<std::mutex> lock(r.mutex);
  if (r.interrupted) {
    lock.unlock();
    awaitTheEnd();
  }
  fs::create_directories(folder);
}

}  // namespace live_runs
