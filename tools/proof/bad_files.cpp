/*
 * Collects files that a validator must reject, either hand-written pairs from a folder or
 * mutations generated from one test, and runs the validator on each. Both sources yield the same
 * BadFile records, which tryValidator turns into verdicts at the same indexes. A wrong verdict is
 * returned as data with held false, while a broken setup throws.
 */
#include "bad_files.h"
#include <cstdio>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "file_text.h"
#include "mutations.h"
#include "parallel.h"
#include "problem_contract.h"
#include "process_run.h"
#include "visible_text.h"

namespace fs = std::filesystem;

namespace {

// The first line of a file, as a setter types it (the final line end is not part of it).
std::string lineOf(const std::string& text) {
  // With no line end, find gives npos and substr returns the whole text.
  return text.substr(0, text.find('\n'));
}

BadFileVerdict verdictOf(const BadFile& file, const ProcessEnd& end, const std::string& printed) {
  BadFileVerdict v;
  v.origin = file.origin;
  v.description = file.description;
  v.expected = file.expected;
  v.printed = printed;
  v.ending = end.describe();
  // The comparison covers the whole output, so an extra line, a missing line end or a right
  // message with another exit status all leave held false.
  v.held = end.startErrno == 0 && end.signal == 0 && end.exitStatus == kValidatorRejected &&
           printed == file.expected + "\n";
  return v;
}

}  // namespace

std::string BadFileVerdict::failure() const {
  return origin + ", " + description + ": expected " + quoted(expected) +
         ", the validator printed " + quoted(printed) + " (" + ending + ")";
}

std::vector<BadFile> handWrittenBadFiles(const fs::path& folder) {
  std::vector<fs::path> entries;
  if (fs::is_directory(folder))
    for (const auto& e : fs::directory_iterator(folder)) entries.push_back(e.path());
  // Directory iteration has no fixed order; sorting makes the list the same on each run.
  std::sort(entries.begin(), entries.end());
  std::vector<BadFile> files;
  const std::string where = folder.filename().string() + "/";
  for (const fs::path& entry : entries) {
    fs::path expected = entry, test = entry;
    if (entry.extension() == ".dat") {
      expected.replace_extension(".expected");
      if (!fs::exists(expected))
        throw std::runtime_error(entry.string() + " has no " + expected.filename().string() +
                                 " beside it with the verdict line it must get");
      files.push_back({where + entry.filename().string(), "hand-written", entry,
                       lineOf(readFileText(expected))});
    } else if (entry.extension() == ".expected" && !fs::exists(test.replace_extension(".dat"))) {
      // The condition above has already changed test to the .dat name, which is the one reported
      // here.
      throw std::runtime_error(entry.string() + " has no " + test.filename().string() +
                               " beside it");
    }
  }
  return files;
}

std::vector<BadFile> mutatedBadFiles(int number, const std::string& test, const fs::path& folder,
                                     unsigned jobs) {
  const std::string origin = "test " + std::to_string(number);
  // Optional, so that it can be constructed inside the try, where an error gains the test's name,
  // and still be used after it.
  std::optional<TestMutations> mutations;
  try {
    mutations.emplace(test);
  } catch (const std::exception& e) {
    throw std::runtime_error(origin + ": " + e.what());
  }
  fs::create_directories(folder);
  std::vector<BadFile> files(mutations->size());
  // Each k writes only its own file and its own element of a vector sized beforehand, so the
  // threads need no lock here, and the order does not depend on which finishes first.
  runInParallel(files.size(), jobs, [&](size_t k) {
    const Mutation m = mutations->make(k);
    const fs::path file = folder / (std::to_string(k + 1) + ".dat");
    m.bytes.writeTo(file);
    files[k] = {origin, m.description, file, m.expected};
  });
  return files;
}

std::vector<BadFileVerdict> tryValidator(const fs::path& validator,
                                         const std::vector<BadFile>& files, const fs::path& scratch,
                                         unsigned jobs) {
  fs::create_directories(scratch);
  std::vector<BadFileVerdict> verdicts(files.size());
  runInParallel(files.size(), jobs, [&](size_t i) {
    // All runs share the scratch folder, so the index keeps their output files apart.
    const std::string name = std::to_string(i + 1);
    ProcessSpec spec;
    spec.program = validator.string();
    spec.workDir = scratch;
    spec.stdinFile = files[i].file;
    spec.stdoutFile = scratch / (name + ".verdict");
    spec.ownGroup = false;  // Ctrl-C stops it with the preparation
    const ProcessEnd end = runProcess(spec);
    // A validator that cannot be started says nothing about the bad file, so this stops the whole
    // trial instead of becoming a verdict.
    if (end.startErrno != 0)
      throw std::runtime_error("cannot run " + validator.string() + ": " + end.describe());
    verdicts[i] = verdictOf(files[i], end, readFileText(spec.stdoutFile));
  });
  return verdicts;
}
