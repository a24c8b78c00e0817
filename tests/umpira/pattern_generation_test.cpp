// Texts drawn from a pattern: the draws come in a fixed order (count,
// characters, subpattern index), so a seed always gives the same text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "umpira.h"

namespace {

// The state of a fresh generator after the given number of raw values.
std::uint64_t seedAfterRawValues(int count) {
  random_t fresh;
  for (int i = 0; i < count; ++i) fresh.nextRaw();
  return fresh.seed;
}

TEST(PatternNext, DrawsTheKnownTextsFromTheDefaultSeed) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[a-c]{3}", "acb"}, {"[a-j]{2,4}", "gb"}, {"x(a|b)", "xa"}};
  for (const auto& [ptrn, expected] : cases) {
    random_t fresh;
    EXPECT_EQ(pattern(ptrn).next(fresh), expected) << ptrn;
  }
}

TEST(PatternNext, ConsumesOneDrawPerCountCharacterAndSubpatternIndex) {
  struct Case {
    std::string ptrn;
    std::string text;
    int rawValues;
  };
  const std::vector<Case> cases = {
      // count and character of x, the group's index, the choice between a and
      // b, then count and character of a.
      {"x(a|b)", "xa", 7},
      // the group's single index still draws, then count and character of x.
      {"(x)", "x", 3},
      // a node whose greatest count is 0 or less draws nothing at all.
      {"x{0}y", "y", 3},
      {"x{-2,-1}", "", 0},
  };
  for (const Case& c : cases) {
    random_t fresh;
    EXPECT_EQ(pattern(c.ptrn).next(fresh), c.text) << c.ptrn;
    EXPECT_EQ(fresh.seed, seedAfterRawValues(c.rawValues)) << c.ptrn;
  }
}

TEST(PatternNext, DrawnTextsCorrespondToTheirPattern) {
  random_t generator;
  for (const std::string ptrn : {"[A-Z][a-z]{0,5}(\\ [0-9]{2}|!)", "[^a-y]{1,3}", "z?(a|bc)"}) {
    const pattern parsed(ptrn);
    for (int i = 0; i < 50; ++i) {
      const std::string text = parsed.next(generator);
      EXPECT_TRUE(parsed.corresponds(text)) << ptrn << " gave " << text;
      EXPECT_EQ(text.find('\xff'), std::string::npos);
    }
  }
}

TEST(PatternNext, ContinuesTheSequenceOfTheGivenGenerator) {
  const pattern digits("[0-9]{8}");
  random_t first;
  random_t copy = first;
  const std::string drawn = digits.next(first);
  EXPECT_EQ(digits.next(copy), drawn);
  EXPECT_NE(digits.next(first), drawn);
}

}  // namespace
