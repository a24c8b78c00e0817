// The test groups of one problem, their consistency check and the score they
// give a set of check results.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "check_results.h"
#include "test_group.h"

class GroupTable {
 public:
  std::int32_t thresholdEnabled;  // non-zero: conditional groups can be scored
  std::int32_t threshold;         // what the unconditional groups must reach first
  std::uint32_t testCount = 0;
  std::vector<TestGroup> groups;
  std::vector<std::int32_t> conditional;  // per group: 1 conditional, 0 not

  GroupTable(std::int32_t thresholdEnabled, std::int32_t threshold)
      : thresholdEnabled(thresholdEnabled), threshold(threshold) {}

  bool addGroup(const TestGroup& group, std::int32_t conditionalFlag,
                std::FILE* messages = stderr) {
    if (!group.isValid(messages)) {
      std::fputs("! tried to add an incorrect test group, ignored\n", messages);
      return false;
    }
    groups.push_back(group);
    conditional.push_back(conditionalFlag);
    testCount += group.testsInGroup();
    return true;
  }

  // True when the groups cover tests 1 to testCount once each and, unless
  // requiredTotal is negative, their scores add up to it.
  bool check(std::int32_t requiredTotal) const {
    std::vector<bool> covered(testCount, false);
    std::uint32_t coveredCount = 0;
    std::int32_t total = 0;
    for (const TestGroup& group : groups) {
      // 64 bits, so that a group ending at the largest test number still ends.
      for (std::uint64_t t = group.first; t <= group.last; ++t) {
        if (t == 0 || t > testCount || covered[t - 1]) return false;
        covered[t - 1] = true;
        ++coveredCount;
      }
      total += group.score;
    }
    if (coveredCount != testCount) return false;
    return requiredTotal < 0 || total == requiredTotal;
  }

  // The score of the results, or -1 when the groups do not partition the tests.
  // Conditional groups count only once the others have reached the threshold.
  std::int32_t totalScore(const CheckResults& results, std::FILE* messages = stderr) const {
    if (!check(-1)) {
      std::fputs("! unable to calculate the total score: tests set is broken\n", messages);
      return -1;
    }
    std::int32_t total = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      if (conditional[i] != 1) total += groupScore(groups[i], results);
    }
    if (thresholdEnabled == 0 || total < threshold || groups.empty()) return total;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      if (conditional[i] != 0) total += groupScore(groups[i], results);
    }
    return total;
  }

 private:
  static std::int32_t groupScore(const TestGroup& group, const CheckResults& results) {
    std::uint32_t passedCount = 0;
    std::int32_t sum = 0;
    for (std::uint64_t t = group.first; t <= group.last; ++t) {
      const auto test = static_cast<std::uint32_t>(t);
      if (!results.isPassed(test)) continue;
      ++passedCount;
      sum += group.testValue(test);
    }
    if (group.kind == AllOrNothing) return passedCount == group.testsInGroup() ? group.score : 0;
    return sum;
  }
};
