// The package's two test sets: today's, and the older one of gen_old that a
// setter prepares on request. Each has its plan, its expectations and a
// problem directory of its own.
#pragma once

#include <string>

struct TestSet {
  std::string directoryName;     // the problem directory's default name
  std::string planFile;          // in package/
  std::string expectationsFile;  // in package/
};

inline const TestSet kCurrentSet{"quelmar", "tests.plan", "expectations.txt"};
inline const TestSet kOlderSet{"quelmar-old", "tests-old.plan", "expectations-old.txt"};
