// The per-test results that ejudge hands the valuer: a count of tests, then
// "status score time" for each, where status 0 means the test passed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "int32_scan.h"

class CheckResults {
 public:
  std::int32_t count = 0;
  std::vector<bool> passed;  // bit k - 1 tells whether test k passed

  // Results that cannot be read leave no test passed: the valuer still scores
  // the submission, as one that failed everything, and says why on messages.
  explicit CheckResults(std::FILE* in, std::FILE* messages = stderr) {
    if (!read(in, messages)) {
      count = 0;
      passed.clear();
      std::fputs("! ejudge check result wasn`t read", messages);
    }
  }

  // Tests beyond the reported count did not pass.
  bool isPassed(std::uint32_t test) const {
    return test >= 1 && test <= static_cast<std::uint32_t>(count) && passed[test - 1];
  }

 private:
  bool read(std::FILE* in, std::FILE* messages) {
    long long scannedCount = 0;
    const bool countRead = std::fscanf(in, "%lld", &scannedCount) == 1 && fitsInt32(scannedCount);
    count = countRead ? static_cast<std::int32_t>(scannedCount) : 0;
    if (count <= 0) {
      std::fputs("invalid amount of tests\n", messages);
      return false;
    }
    passed.assign(static_cast<std::size_t>(count), false);
    for (std::int32_t i = 0; i < count; ++i) {
      // A number beyond 32 bits is unreadable: a status of 2^32 must not pass.
      long long status = 0, score = 0, time = 0;
      if (std::fscanf(in, "%lld%lld%lld", &status, &score, &time) != 3 || !fitsInt32(status) ||
          !fitsInt32(score) || !fitsInt32(time)) {
        std::fputs("can`t read check result\n", messages);
        return false;
      }
      passed[i] = status == 0;
    }
    return true;
  }
};
