// One test group of the valuer: a contiguous range of tests, a score and the
// rule by which its passed tests turn into points.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

enum GroupKind : std::int32_t {
  AllOrNothing = 0,  // the whole score when every test passed, else nothing
  PerTest = 1,       // an equal share per passed test, the remainder on the last tests
  PerTestList = 2,   // each passed test earns its own listed score
};

class TestGroup {
 public:
  GroupKind kind;
  std::uint32_t first;  // tests are numbered from 1
  std::uint32_t last;   // inclusive
  std::int32_t score;
  std::int32_t perTest = 0;
  std::int32_t remainder = 0;
  std::vector<std::int32_t> scores;  // PerTestList only, in test order

  // scoresText lists a PerTestList group's scores separated by blanks; the
  // other kinds ignore it.
  TestGroup(std::int32_t kind, std::uint32_t first, std::uint32_t last, std::int32_t score,
            const std::string& scoresText)
      : kind(static_cast<GroupKind>(kind)), first(first), last(last), score(score) {
    if (this->kind == PerTestList) {
      // A one-test group reads its single entry too, so that it can be valid.
      if (first <= last) readScores(scoresText);
    } else if (testsInGroup() != 0) {
      splitScore();
    }
  }

  // Wraps around like the 32-bit counter it is: first 0 and last 2^32 - 1 give 0.
  std::uint32_t testsInGroup() const { return last - first + 1; }

  // The points that this test earns in this group when it passed.
  std::int32_t testValue(std::uint32_t test) const {
    if (test < first || test > last) return 0;
    switch (kind) {
      case PerTest:
        return perTest + (static_cast<std::int64_t>(last - test) < remainder ? 1 : 0);
      case PerTestList:
        // A group whose list was rejected has no entry to give.
        return test - first < scores.size() ? scores[test - first] : 0;
      default:
        return 0;
    }
  }

  bool isValid(std::FILE* messages = stderr) const {
    if (first > last) return false;
    if (kind != PerTestList) return true;
    if (scores.size() != testsInGroup()) return false;
    for (std::int32_t entry : scores) {
      if (entry < 0) std::fputs("! warning: some of tests has negative score\n", messages);
    }
    return true;
  }

 private:
  void readScores(const std::string& text) {
    std::string token;
    for (char c : text) {
      if (c == ' ') {
        appendScore(token);
      } else {
        token += c;
      }
    }
    appendScore(token);

    if (scores.size() != testsInGroup()) {
      // Leaves a group that isValid rejects on the size of its list.
      scores.clear();
      first = 0;
      last = 0;
      return;
    }
    std::int32_t sum = 0;
    for (std::int32_t entry : scores) sum += entry;
    if (score < sum) score = sum;
  }

  void appendScore(std::string& token) {
    if (token.empty()) return;
    scores.push_back(std::atoi(token.c_str()));
    token.clear();
  }

  // Signed division truncated toward zero; the remainder keeps the score's sign.
  void splitScore() {
    const std::int64_t tests = testsInGroup();
    perTest = static_cast<std::int32_t>(score / tests);
    remainder = static_cast<std::int32_t>(score - perTest * tests);
  }
};
