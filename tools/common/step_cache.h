// What the steps of a preparation depended on and what they came to, kept
// between runs, so that a step whose inputs have not changed is not done
// again.
//
// A step's key lists its inputs as lines (the kind of step, the digests of
// the programs and files it reads, its arguments and limits); the SHA-256 of
// those lines names the step's record. A record holds the key's lines, which
// are compared in full when it is read, the step's results as "name value"
// lines, and a last line with the digest of all before it. The files a step
// made are kept apart, each under the digest of its bytes, and checked
// against it when they are restored. Everything is written to a temporary
// file and renamed into place, and whatever fails its digest is taken as
// missing: a run stopped in the middle of a write never leaves an entry that
// a later run trusts.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

class StepKey {
 public:
  explicit StepKey(const std::string& kind) { add("step", kind); }
  StepKey& add(const std::string& name, const std::string& value);
  StepKey& add(const std::string& name, long long value) {
    return add(name, std::to_string(value));
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A step's results by name; the values may hold any bytes.
using StepResult = std::map<std::string, std::string>;

class StepCache {
 public:
  enum class Mode {
    Reuse,  // take what was recorded, record what is done
    Redo,   // take nothing (every step is done again), record what is done
  };

  // The cache in `dir`, made when first written. Safe to use from many threads.
  StepCache(std::filesystem::path dir, Mode mode);

  // The SHA-256 of a file that does not change during the run (a program,
  // a test made), computed once per path.
  std::string fileDigest(const std::filesystem::path& file);

  // What the step of this key came to when it was last done, or nothing
  // (none recorded, the record damaged, or Mode::Redo).
  std::optional<StepResult> find(const StepKey& key);
  void remember(const StepKey& key, const StepResult& result);
  // Removes the record of the key, if any: the step is done again next time.
  void forget(const StepKey& key);

  // Keeps a copy of `file`; returns the digest it is restored by.
  std::string keepFile(const std::filesystem::path& file);
  // Writes the kept file of `digest` as `target`; false, and nothing
  // written, when it is missing or its bytes no longer have that digest.
  bool restoreFile(const std::string& digest, const std::filesystem::path& target);

  // Removes every record and file this run neither used nor made, and any
  // temporary file a stopped run left: the cache holds what the last run
  // needed, and no more.
  void dropUnused();

 private:
  std::filesystem::path recordPath(const std::string& id) const;
  std::filesystem::path keptPath(const std::string& digest) const;
  void writeInPlace(const std::filesystem::path& target, const std::string& bytes);
  void markUsed(const std::filesystem::path& entry);

  std::filesystem::path dir_;
  Mode mode_;
  // A file's digest, computed by the first thread that asks for it while
  // the others wait, as the runs of one test on every solution would.
  struct Digest {
    std::once_flag once;
    std::string value;
  };
  std::shared_ptr<Digest> digestEntry(const std::filesystem::path& file);
  void noteDigest(const std::filesystem::path& file, const std::string& digest);

  std::mutex mutex_;  // guards the two below
  std::map<std::filesystem::path, std::shared_ptr<Digest>> digests_;
  std::set<std::filesystem::path> used_;
};
