// One test of a stress run: the reference and the program run on it by the
// judge's invoker, and the program's output judged against the reference's.
#pragma once

#include <filesystem>
#include <string>

#include "invoker.h"
#include "test_case.h"

struct StressPrograms {
  std::string program;    // the program under test
  std::string reference;  // the program whose output counts as right
  JudgeLimits limits;
};

// In `folder` (made afresh): "quelmar.in", the programs' outputs
// "reference.out" and "program.out", and run folders "reference/" and
// "program/", each holding the program's "stderr.txt".
struct TrialFiles {
  std::filesystem::path folder;
  std::filesystem::path test() const { return folder / "quelmar.in"; }
  std::filesystem::path referenceOutput() const { return folder / "reference.out"; }
  std::filesystem::path programOutput() const { return folder / "program.out"; }
  std::filesystem::path referenceErrors() const { return folder / "reference" / "stderr.txt"; }
  std::filesystem::path programErrors() const { return folder / "program" / "stderr.txt"; }
};

struct TrialResult {
  RunOutcome reference;  // anything but OK: the reference itself failed
  RunOutcome program;    // judged against the reference's output; OK when they agree
  bool referenceFailed() const { return reference.verdict != Verdict::Ok; }
  bool disagree() const { return !referenceFailed() && program.verdict != Verdict::Ok; }
};

TrialResult runTrial(const StressPrograms& programs, const TestCase& test, const TrialFiles& files);
