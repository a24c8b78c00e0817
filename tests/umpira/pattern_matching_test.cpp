// Which texts a pattern accepts: sets, ranges, negation, escapes, repetitions,
// alternatives and groups, and the texts greedy matching refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "umpira.h"

namespace {

using namespace std::string_literals;
namespace detail = umpira::detail;

// Checks pattern matching in process, first through whole patterns and then through the helpers
// that parse them. Tables of MatchCase feed one parameterised test, which builds a pattern from
// the text and compares the result of corresponds with the expected flag. Later tests cover
// matching from a position, copying, very long patterns, and the detail functions for shortening,
// escapes, character sets and repetitions. The parsing helpers take a position by reference and
// move it past what they read, so those tests check the position as well as the value.
struct MatchCase {
  std::string ptrn;
  std::string text;
  bool corresponds;
};

// GoogleTest prints a failing parameter through this operator. It has to stay in the namespace of
// MatchCase, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const MatchCase& c) {
  return out << "pattern \"" << c.ptrn << "\" text \"" << c.text << "\"";
}

// Each case is named by its pattern, its text and whether the two correspond.
const auto byPatternAndText = testing_support::namedBy([](const MatchCase& c) {
  // The outcome is part of the name, and pattern plus text tell apart cases that share a pattern;
  // GoogleTest needs unique names within one instantiation.
  return c.ptrn + " " + c.text + (c.corresponds ? " matches" : " differs");
});

// Holds no state: it only ties the tables below to the single TEST_P, so a new group of cases
// needs just another instantiation.
class PatternCorresponds : public testing::TestWithParam<MatchCase> {};

TEST_P(PatternCorresponds, AcceptsExactlyTheTextsOfThePattern) {
  const MatchCase& c = GetParam();
  // The whole text has to be used up. With "[a-z]{1,3}[a-z]" and "abcd" the first element takes
  // "abc" and leaves "d" for the second; with "ab" it takes both characters, nothing is left and
  // the text is refused.
  EXPECT_EQ(pattern(c.ptrn).corresponds(c.text), c.corresponds);
}

// In "[a-c-]x" the second "-" follows a finished range, so it stands for itself. In "[!-]x]" the
// range runs from "!" (33) to "]" (93): it holds "5" (53) but not "a" (97), and "x" is a separate
// member. "[]" has no member and so refuses even the empty text, while "[]?x" may take it zero
// times.
INSTANTIATE_TEST_SUITE_P(SetsAndRanges, PatternCorresponds,
                         testing::ValuesIn(std::vector<MatchCase>{
                             {"[a-z]+", "abc", true},
                             {"[a-z]+", "", false},
                             {"[a-z]+", "ab1", false},
                             {"[a-c-]x", "-x", true},
                             {"[a-c-]x", "bx", true},
                             {"[a-c-]x", "dx", false},
                             {"[-a]x", "-x", true},
                             {"[-a]x", "ax", true},
                             {"[a\\-]x", "-x", true},
                             {"[a\\-]x", "bx", false},
                             // A "-" followed by one last character of the text is literal, even in
                             // a piece that is the rest of a sequence or an alternative.
                             {"[ab-]", "-", true},
                             {"[ab-]", "b", true},
                             {"x[ab-]", "x-", true},
                             {"[ab-]|c", "-", true},
                             // Elsewhere it opens a range, whose upper end may be the "]".
                             {"[!-]x]", "5", true},
                             {"[!-]x]", "x", true},
                             {"[!-]x]", "a", false},
                             {"[A-\\]]", "]", true},
                             {"[A-\\]]", "Z", true},
                             {"[A-\\]]", "^", false},
                             {"[a\\|b]", "|", true},
                             {"[a\\|b]", "b", true},
                             {"[a\\|b]", "c", false},
                             {"[]", "", false},
                             {"[]?x", "x", true},
                             // Bytes compare as signed values: 0x80..0xFF come before 0x00..0x7F.
                             {"[\x80-a]", "\xff", true},
                             {"[\x80-a]", "\x01", true},
                             {"[\x80-a]", "b", false},
                             {"[~-\x7f]", "\x7f", true},
                             {"[~-\x7f]", "\x80", false},
                         }),
                         byPatternAndText);

// A leading "^" negates the set, and an escaped one is a plain member. Byte 0xFF belongs to no
// negated set, not even "[^]", although 0xFE and 0x80 do. The s suffix keeps the zero byte in the
// text; a plain literal would become an empty string.
INSTANTIATE_TEST_SUITE_P(NegatedSets, PatternCorresponds,
                         testing::ValuesIn(std::vector<MatchCase>{
                             {"[^a]", "^", true},
                             {"[^a]", "a", false},
                             {"[^a]", "\xfe", true},
                             {"[^a]", "\x80", true},
                             {"[^a]", "\0"s, true},
                             {"[^a]", "\xff", false},
                             {"[^]", "\xff", false},
                             {"[^a-y]+", "z{", true},
                             {"[^a-y]+", "zy", false},
                             {"[\\^a]", "^", true},
                         }),
                         byPatternAndText);

INSTANTIATE_TEST_SUITE_P(EscapesAndBlanks, PatternCorresponds,
                         testing::ValuesIn(std::vector<MatchCase>{
                             {"a b", "ab", true},
                             {"a b", "a b", false},
                             {"a\\ b", "a b", true},
                             {"a\\ b", "ab", false},
                             {"a\tb", "a\tb", true},
                             {"\\[a\\]", "[a]", true},
                             {"\\(\\|\\)", "(|)", true},
                             {"a\\\\b", "a\\b", true},
                             {"\\?\\*\\+\\{", "?*+{", true},
                             // A backslash ending the pattern is the character with code 0; a
                             // backslash in the subject text is an ordinary character.
                             {"a\\", "a\0"s, true},
                             {"a\\", "a\\", false},
                         }),
                         byPatternAndText);

// "x{1,}" means exactly one, not one or more: a missing upper count falls back to the lower one.
// In "x{0\\,2}" the escaped comma does not separate two counts, so the text is read as the single
// count 0. A negative count such as -3 takes no character, so "y" alone matches "x{-3}y".
INSTANTIATE_TEST_SUITE_P(
    Repetitions, PatternCorresponds,
    testing::ValuesIn(std::vector<MatchCase>{
        {"x{3}", "xxx", true},
        {"x{3}", "xx", false},
        {"x{3}", "xxxx", false},
        {"x{2,3}", "x", false},
        {"x{2,3}", "xx", true},
        {"x{2,3}", "xxx", true},
        {"x{2,3}", "xxxx", false},
        {"x{1,}", "x", true},
        {"x{1,}", "xx", false},
        {"x{0}y", "y", true},
        {"x{0}y", "xy", false},
        {"x?", "", true},
        {"x?", "x", true},
        {"x?", "xx", false},
        {"x*", "", true},
        {"x*", "xxxxxxxxxxxxxxxxxxxx", true},
        {"x+y", "y", false},
        {"x+y", "xxy", true},
        // A count is read like "%d": white space and a sign first, the rest ignored.
        {"x{\t2}", "xx", true},
        {"x{+2}", "xx", true},
        {"x{2abc}", "xx", true},
        {"x{0\\,2}", "", true},
        {"x{-3}y", "y", true},
    }),
    byPatternAndText);

// A group takes exactly one of its alternatives: "c(a|b)" refuses both "c" and "cab", and
// "x(y(z|w)|v)" refuses "xy" because the inner group still needs "z" or "w".
INSTANTIATE_TEST_SUITE_P(AlternativesAndGroups, PatternCorresponds,
                         testing::ValuesIn(std::vector<MatchCase>{
                             {"a|bc|d", "bc", true},
                             {"a|bc|d", "d", true},
                             {"a|bc|d", "b", false},
                             {"c(a|b)", "ca", true},
                             {"c(a|b)", "cb", true},
                             {"c(a|b)", "c", false},
                             {"c(a|b)", "cab", false},
                             {"((a))", "a", true},
                             {"(a|b)", "b", true},
                             {"x(y(z|w)|v)", "xyw", true},
                             {"x(y(z|w)|v)", "xv", true},
                             {"x(y(z|w)|v)", "xy", false},
                         }),
                         byPatternAndText);

// An element keeps every character it takes, so texts that a backtracking
// matcher would accept are refused; each alternative must reach the end alone.
INSTANTIATE_TEST_SUITE_P(GreedyWithoutBacktracking, PatternCorresponds,
                         testing::ValuesIn(std::vector<MatchCase>{
                             {"[a-z]*a", "a", false},
                             {"[a-z]*a", "ba", false},
                             {"[a-z]{1,3}[a-z]", "abcd", true},
                             {"[a-z]{1,3}[a-z]", "ab", false},
                             {"x?x", "x", false},
                             {"a|ab", "ab", true},
                             {"ab|a", "a", true},
                             {"a(b|bc)", "abc", true},
                         }),
                         byPatternAndText);

TEST(PatternCorrespondsFrom, MatchesTheTextFromThePositionOn) {
  const pattern digits("[0-9]+");
  // From position 2 the rest is "123"; from 1 it starts with "b" and is refused. Position 5 is the
  // length of the text, so the rest is empty: "+" refuses that, while "x?" below accepts an empty
  // rest.
  EXPECT_TRUE(digits.correspondsFrom("ab123", 2));
  EXPECT_FALSE(digits.correspondsFrom("ab123", 1));
  EXPECT_FALSE(digits.correspondsFrom("ab123", 5));
  EXPECT_TRUE(pattern("x?").correspondsFrom("ab", 2));
}

TEST(PatternValue, CopiesAreIndependentTrees) {
  pattern copy("a(b|c)");
  const pattern original = copy;
  // Assigning over the source of the copy would show in original if the two shared nodes.
  copy = pattern("z");
  EXPECT_TRUE(original.corresponds("ac"));
  EXPECT_TRUE(copy.corresponds("z"));
  EXPECT_FALSE(copy.corresponds("ac"));
}

TEST(PatternLongTexts, ParseAndMatchWithoutDeepNesting) {
  // A sequence of many elements, and many nested groups.
  const std::string letters(5000, 'a');
  // Every letter is an element of its own, so recursion for each element would go 5000 calls deep.
  // The extra "a" on the next line is left over after the last element, so that text is refused.
  EXPECT_TRUE(pattern(letters).corresponds(letters));
  EXPECT_FALSE(pattern(letters).corresponds(letters + "a"));
  // The alternatives sit inside 3000 pairs of parentheses, and "b" needs the second one, so every
  // level has to be parsed and passed through.
  const std::string nested = std::string(3000, '(') + "a|b" + std::string(3000, ')');
  EXPECT_TRUE(pattern(nested).corresponds("b"));
}

TEST(ShortenForMessage, KeepsShortTextsAndCutsTheMiddleOfLongOnes) {
  // 64 characters is the longest text returned unchanged.
  const std::string sixtyFour(64, 'q');
  EXPECT_EQ(detail::shortenForMessage(sixtyFour), sixtyFour);
  EXPECT_EQ(detail::shortenForMessage(""), "");
  std::string longText;
  // The repeating digits make a cut that is off by one visible, which a run of equal letters would
  // hide.
  for (int i = 0; i < 100; ++i) longText += static_cast<char>('0' + i % 10);
  const std::string shortened = detail::shortenForMessage(longText);
  // The first 30 characters, three dots and the last 31 (positions 69 to 99) make 64 again.
  EXPECT_EQ(shortened, longText.substr(0, 30) + "..." + longText.substr(69));
  EXPECT_EQ(shortened.size(), 64u);
  // 65 is the shortest length that is cut: four characters go and three dots replace them.
  EXPECT_EQ(detail::shortenForMessage(std::string(65, 'q')),
            std::string(30, 'q') + "..." + std::string(31, 'q'));
}

// A character counts as unescaped when an even number of backslashes stands directly before it,
// since pairs escape each other. Two before the bar leave it active; one or three escape it.
TEST(IsUnescapedAt, CountsTheBackslashesJustBefore) {
  EXPECT_TRUE(detail::isUnescapedAt("a|b", 1, '|'));
  EXPECT_FALSE(detail::isUnescapedAt("a\\|b", 2, '|'));
  EXPECT_TRUE(detail::isUnescapedAt("a\\\\|b", 3, '|'));
  EXPECT_FALSE(detail::isUnescapedAt("\\\\\\|", 3, '|'));
  // The character at the position must also be the one asked for; here it is "a". Positions at or
  // beyond the end, 3 and 99 below, give false.
  EXPECT_FALSE(detail::isUnescapedAt("a|b", 0, '|'));
  EXPECT_FALSE(detail::isUnescapedAt("a|b", 3, '|'));
  EXPECT_FALSE(detail::isUnescapedAt("a|b", 99, '|'));
}

TEST(ParseCharSet, ReadsOneElementSortedWithRepeats) {
  std::size_t p = 0;
  // The escaped "]" is a member and does not close the set. Members come back sorted, with "a"
  // kept twice, and p ends at 8, on the "x" behind the closing bracket.
  EXPECT_EQ(detail::parseCharSet("[cba\\]a]x", p),
            (std::vector<signed char>{']', 'a', 'a', 'b', 'c'}));
  EXPECT_EQ(p, 8u);
  p = 1;
  // Outside brackets one character makes a set of one. Backslash and "n" give the letter n, not a
  // line feed, and p moves over both characters from 1 to 3.
  EXPECT_EQ(detail::parseCharSet("x\\ny", p), (std::vector<signed char>{'n'}));
  EXPECT_EQ(p, 3u);
  p = 0;
  // Byte 0x80 is -128 as a signed char, so it sorts ahead of the letters.
  EXPECT_EQ(detail::parseCharSet("[a-c\x80]", p), (std::vector<signed char>{-128, 'a', 'b', 'c'}));
  p = 0;
  const std::vector<signed char> negated = detail::parseCharSet("[^]", p);
  // 255 rather than 256, because 0xFF is left out. That byte is -1 as a signed char, so the gap
  // lies inside the sorted list and both ends stay at -128 and 127.
  EXPECT_EQ(negated.size(), 255u);
  EXPECT_EQ(negated.front(), -128);
  EXPECT_EQ(negated.back(), 127);
  EXPECT_TRUE(std::is_sorted(negated.begin(), negated.end()));
}

TEST(ParseRepetition, ReadsTheSuffixAndAdvances) {
  struct Case {
    std::string text;
    std::pair<int, int> counts;
    // Where p must stand afterwards: just past the suffix, or still at 0 when the text does not
    // begin with one, as with "a" or an escaped "?".
    std::size_t end;
  };
  // "*" and "+" use 2147483647 as their upper count. A number too large for an int is clamped to
  // that same value, and p still passes all eleven digits and both braces, ending at 13.
  const std::vector<Case> cases = {
      {"?", {0, 1}, 1},          {"*a", {0, 2147483647}, 1},
      {"+", {1, 2147483647}, 1}, {"{4}", {4, 4}, 3},
      {"{2,5}z", {2, 5}, 5},     {"{1,}", {1, 1}, 4},
      {"a", {1, 1}, 0},          {"", {1, 1}, 0},
      {"\\?", {1, 1}, 0},        {"{99999999999}", {2147483647, 2147483647}, 13},
  };
  for (const Case& c : cases) {
    std::size_t p = 0;
    EXPECT_EQ(detail::parseRepetition(c.text, p), c.counts) << c.text;
    EXPECT_EQ(p, c.end) << c.text;
  }
}

}  // namespace
