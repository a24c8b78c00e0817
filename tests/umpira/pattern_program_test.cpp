// Programs built on the library: illegal patterns and refused generation end
// the run as a failure, and the pattern readers of a strict validator print
// their exact verdict lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace {

using testing_support::RunOptions;
using testing_support::runProgram;
using testing_support::testProgramPath;
using testing_support::textOutput;

// Runs two helper programs and compares their complete output and exit code with the expected
// verdict. probe hands pattern_probe an action and a pattern, to parse it or to draw a text from
// it; readWith gives pattern_reader a list of readers and the bytes for its standard input. Both
// reduce the result to a Verdict. Expected texts are written with plain "\n" and pass through
// textOutput before the comparison, and each failure is expected to exit with code 3.
struct Verdict {
  std::string out;
  int exitCode;
};

Verdict probe(const std::string& action, const std::string& ptrn) {
  const auto result = runProgram(testProgramPath("pattern_probe"), {action, ptrn}, RunOptions{});
  return {result.out, result.exitCode};
}

// Readers come in groups of three: the reading method, the pattern and the value's name, which is
// empty for an unnamed value. The groups are applied in order to the same input.
Verdict readWith(const std::vector<std::string>& readers, const std::string& input) {
  RunOptions options;
  options.stdinBytes = input;
  const auto result = runProgram(testProgramPath("pattern_reader"), readers, options);
  return {result.out, result.exitCode};
}

// The piece is quoted as the parser holds it, with unescaped blanks already dropped, so "[a b" is
// reported as "[ab". Unlike the readers' messages, this line does not end by naming a stream.
std::string illegal(const std::string& piece) {
  return "FAIL pattern: Illegal pattern (or part) \"" + piece + "\"\n";
}

TEST(IllegalPattern, QuotesThePieceBeingParsed) {
  // The piece is what remained when parsing failed, not always the whole pattern. For "ab{-}" the
  // "a" is already done, so "b{-}" is quoted. "[a|b]" is split at the bar first and fails on "[a".
  // In "[ab-]x" the "-" opens a range from "b" (98) to "]" (93), which runs backwards.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"a|bc|", ""},
      {"a | b c |", ""},
      {"x{,2}", "x{,2}"},
      {"x{}", "x{}"},
      {"x{1,2,3}", "x{1,2,3}"},
      {"x{3,2}", "x{3,2}"},
      {"x{q}", "x{q}"},
      {"ab{-}", "b{-}"},
      // A group cannot begin a sequence nor take a repetition: the rest after
      // the "(" element no longer balances.
      {"(a|b)c", "a|b)c"},
      {"(ab){2}", "ab){2}"},
      {"((a)", "((a)"},
      {")(", "("},
      // Bars and parentheses are counted inside sets too.
      {"[a|b]", "[a"},
      {"x[(]", "x[(]"},
      {"[ab-]x", "[ab-]x"},
      {"[c-a]", "[c-a]"},
      {"[\x7f-\x80]", "[\x7f-\x80]"},
      // Texts that end where a step needs one more character.
      {"[", "["},
      {"[^", "[^"},
      {"[abc", "[abc"},
      {"[a b", "[ab"},
      {"[a-", "[a-"},
      {"[\\", "[\\"},
      {"[a-\\", "[a-\\"},
      {"[a\\]", "[a\\]"},
      {"x{2", "x{2"},
      {"x{2\\", "x{2\\"},
      {"x{2,", "x{2,"},
  };
  for (const auto& [ptrn, piece] : cases) {
    const Verdict verdict = probe("parse", ptrn);
    EXPECT_EQ(verdict.out, textOutput(illegal(piece))) << ptrn;
    EXPECT_EQ(verdict.exitCode, 3) << ptrn;
  }
}

TEST(PatternGeneration, FailsOnUnboundedRepetitionsAndEmptyChoices) {
  // The message names "*" whichever way the count became unbounded: "+" and an explicit upper
  // count of 2147483647 give the same text.
  const std::string unbounded =
      "FAIL pattern::next(random_t& rnd): can't process character '*' for generation\n";
  const std::string notPositive = "FAIL random_t::next(int n): n must be positive\n";
  // "[]" offers no character to choose from, so the draw is asked for one of 0. "x{-2,2147483646}"
  // spans 2147483649 possible counts, more than an int holds, and ends with the same message.
  // Failing cases expect no partial text before the FAIL line.
  const std::vector<std::pair<std::string, Verdict>> cases = {
      {"[a-c]{3}", {"acb\n", 0}}, {"[a-z]+", {unbounded, 3}},
      {"a*", {unbounded, 3}},     {"ab{2,2147483647}", {unbounded, 3}},
      {"[]", {notPositive, 3}},   {"x{-2,2147483646}", {notPositive, 3}},
  };
  for (const auto& [ptrn, expected] : cases) {
    const Verdict verdict = probe("next", ptrn);
    EXPECT_EQ(verdict.out, textOutput(expected.out)) << ptrn;
    EXPECT_EQ(verdict.exitCode, expected.exitCode) << ptrn;
  }
}

TEST(PatternReaders, ReturnCorrespondingLinesAndTokens) {
  // The rest of the second line is read as a line: the token leaves the blank after it.
  const Verdict verdict = readWith({"line", "[a-z]+", "s", "token", "[0-9]{1,3}", "n", "string",
                                    "\\ [ab] \\ x", "", "readtoken", "[!#]+", ""},
                                   "abc\r\n123 b x\r\n#!");
  // The leading blank of " b x" is the one the token reader left behind. In that pattern only the
  // escaped blanks count; the others are dropped.
  EXPECT_EQ(verdict.out, textOutput("abc\n123\n b x\n#!\n"));
  EXPECT_EQ(verdict.exitCode, 0);
}

TEST(PatternReaders, RejectNonCorrespondingValuesWithTheirMessages) {
  // Reader messages end with the name of the stream they were reading.
  const std::string tail = " (stdin)\n";
  // 100 characters, of which only the final "!" breaks "[xy]+". The shortened form keeps the first
  // 30 and the last 31, so the message shows 30 "x", the dots, 30 "y" and the "!".
  const std::string hundred = std::string(50, 'x') + std::string(49, 'y') + "!";
  struct Case {
    std::vector<std::string> readers;
    std::string input;
    std::string verdict;
  };
  // A named value is reported as "[name=s] equals to", an unnamed one by its kind and text alone.
  // "line" and "string" both say Line; "token" and "readtoken" both say Token, with "parameter"
  // added when there is a name.
  const std::vector<Case> cases = {
      {{"line", "[a-z]+", "s"},
       "ab1\r\n",
       "FAIL Line [name=s] equals to \"ab1\", doesn't correspond to pattern \"[a-z]+\"" + tail},
      {{"string", "[a-z]+", ""},
       "ab1\r\n",
       "FAIL Line \"ab1\" doesn't correspond to pattern \"[a-z]+\"" + tail},
      {{"token", "[0-9]{1,3}", "n"},
       "1234",
       "FAIL Token parameter [name=n] equals to \"1234\", doesn't correspond to pattern "
       "\"[0-9]{1,3}\"" +
           tail},
      {{"readtoken", "[0-9]{1,3}", ""},
       "1234",
       "FAIL Token \"1234\" doesn't correspond to pattern \"[0-9]{1,3}\"" + tail},
      // The pattern is quoted as written, blanks included; a long value is shortened.
      {{"token", "[a-z] +", ""},
       "a1",
       "FAIL Token \"a1\" doesn't correspond to pattern \"[a-z] +\"" + tail},
      {{"token", "[xy]+", "w"},
       hundred,
       "FAIL Token parameter [name=w] equals to \"" + std::string(30, 'x') + "..." +
           std::string(30, 'y') + "!\", doesn't correspond to pattern \"[xy]+\"" + tail},
  };
  for (const Case& c : cases) {
    const Verdict verdict = readWith(c.readers, c.input);
    EXPECT_EQ(verdict.out, textOutput(c.verdict)) << c.readers[0] << " " << c.readers[1];
    EXPECT_EQ(verdict.exitCode, 3) << c.readers[0] << " " << c.readers[1];
  }
}

TEST(PatternReaders, RejectAnIllegalPatternBeforeReading) {
  for (const std::string reader : {"line", "token"}) {
    // The input is empty, so getting the illegal pattern line shows that the pattern is refused
    // ahead of any complaint about missing input.
    const Verdict verdict = readWith({reader, "[a", "s"}, "");
    EXPECT_EQ(verdict.out, textOutput(illegal("[a"))) << reader;
    EXPECT_EQ(verdict.exitCode, 3) << reader;
  }
}

}  // namespace
