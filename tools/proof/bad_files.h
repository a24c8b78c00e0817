// The validator tried on files it must reject: the mutations of some of the
// package's tests, and the hand-written files of package/invalid/. Each must
// get exactly the verdict line it is meant to get.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct BadFile {
  std::string origin;       // "test 12", or "invalid/lone-cr-line-end.dat"
  std::string description;  // what is wrong with it
  std::filesystem::path file;
  std::string expected;  // the verdict line, without its line end
};

struct BadFileVerdict {
  std::string origin, description, expected;
  std::string printed;  // what the validator printed, line ends and all
  std::string ending;   // how the validator ended: "exit status 3"
  bool held = false;    // rejected (exit status 3) with exactly the expected line

  // "test 12, n = 0: expected "FAIL ...", the validator printed "FAIL ..." (exit status 3)".
  std::string failure() const;
};

// The hand-written bad files: every NAME.dat in `folder` with the line of
// NAME.expected beside it. Throws std::runtime_error for a file without its
// line, or a line without its file.
std::vector<BadFile> handWrittenBadFiles(const std::filesystem::path& folder);

// The mutations of test `number` (the bytes of an admitted test), written
// into `folder`, `jobs` at once.
std::vector<BadFile> mutatedBadFiles(int number, const std::string& test,
                                     const std::filesystem::path& folder, unsigned jobs);

// Runs `validator` on every file, `jobs` at once, in `scratch`; the verdicts
// come in the order of `files`.
std::vector<BadFileVerdict> tryValidator(const std::filesystem::path& validator,
                                         const std::vector<BadFile>& files,
                                         const std::filesystem::path& scratch, unsigned jobs);
