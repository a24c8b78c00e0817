// The environment that makes a program fail to start a thread, as it fails
// at the limit of a user's processes (ulimit -u), once `allowed` threads have
// started: the stand-in library thread_limit preloaded. A real limit would
// not do: it does not hold for root, whom the tests may run as.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

inline std::vector<std::string> threadLimitEnvironment(int allowed) {
  // A sanitized program wants its runtime first among the loaded libraries;
  // the stand-in comes before it, which is harmless here.
  const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
  const std::string kept =
      sanitizerOptions && *sanitizerOptions ? sanitizerOptions + std::string(":") : "";
  return {"LD_PRELOAD=" + std::string(QUELMAR_TEST_BIN_DIR) + "/libthread_limit.so",
          "QUELMAR_THREADS_ALLOWED=" + std::to_string(allowed),
          "ASAN_OPTIONS=" + kept + "verify_asan_link_order=0"};
}

}  // namespace testing_support
