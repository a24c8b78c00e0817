// The validator run on whole test files: an admitted file gives no output and
// exit code 0; a rejected one exactly one verdict line and exit code 3.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "run_program.h"

using namespace std::string_literals;

namespace {

// Feeds whole files to the validator on standard input and compares its output and exit code with
// the expected verdict. The files share one layout: n, then n lines with the two ends of a
// segment, then two lines of n answers, each line ended by CR LF. The tables go through
// expectVerdicts, and onStdin adds the stream name that reading errors carry. The coverage tests
// instead use runWithCoverage, which passes arguments and also collects the file c.txt from a
// fresh working directory.
struct FileCase {
  std::string what;
  std::string file;
  std::string verdict;  // empty for an admitted file
};

// The exit code is derived from the verdict: empty text asks for 0, any other for 3. The checks do
// not stop the loop, so one failing row leaves the rest to run, each traced by its name.
void expectVerdicts(const std::vector<FileCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::RunOptions options;
    options.stdinBytes = c.file;
    const auto run =
        testing_support::runProgram(testing_support::programPath("validator"), {}, options);
    EXPECT_EQ(run.out, testing_support::textOutput(c.verdict));
    EXPECT_TRUE(run.exitedWith(c.verdict.empty() ? 0 : 3))
        << "exit " << run.exitCode << " signal " << run.signal;
  }
}

// A reading error on standard input: the message with the stream's name.
std::string onStdin(const std::string& message) {
  return "FAIL " + message + " (stdin)\n";
}

// One segment from 0 to 1 and the answer 0 on both answer lines. Rows that append to it have the
// appended bytes as their only fault.
const std::string kSmallest = "1\r\n0 1\r\n0\r\n0\r\n";

}  // namespace

// Answers are held to the range 0 to n, not to being right: in the third row n is 2, and the
// answers name the segment itself or one that does not contain it, yet the file is admitted.
TEST(Validator, AdmitsFilesOfExactlyTheFormat) {
  expectVerdicts({
      {"the smallest file", kSmallest, ""},
      {"same left or same right ends", "3\r\n0 1\r\n0 2\r\n-1 2\r\n0 0 0\r\n2 3 0\r\n", ""},
      {"answers n, the segment itself, a non-container", "2\r\n0 1\r\n5 9\r\n2 2\r\n1 2\r\n", ""},
      {"the widest coordinates and the largest n digits",
       "1\r\n-1000000000 1000000000\r\n1\r\n0\r\n", ""},
  });
}

// A fault at a line end the format asks for gives "Expected EOLN"; surplus bytes after the last
// one give "Expected EOF". Ctrl-Z and 0xFF count as such surplus and do not hide what follows
// them. The literal after "\x1A" is split off because the escape would otherwise swallow the digit
// 2.
TEST(Validator, LineEndsMustBeCrLfAndNothingMayFollowTheLast) {
  expectVerdicts({
      {"LF line ends", "1\n0 1\n0\n0\n", onStdin("Expected EOLN")},
      {"no final line end", "1\r\n0 1\r\n0\r\n0", onStdin("Expected EOLN")},
      {"a lone CR", "1\r0 1\r\n0\r\n0\r\n", onStdin("Expected EOLN")},
      {"a blank before the line end", "1 \r\n0 1\r\n0\r\n0\r\n", onStdin("Expected EOLN")},
      {"a third number on a segment line", "1\r\n0 1 2\r\n0\r\n0\r\n", onStdin("Expected EOLN")},
      {"one more line end", kSmallest + "\r\n", onStdin("Expected EOF")},
      {"a trailing Ctrl-Z", kSmallest + "\x1A", onStdin("Expected EOF")},
      {"a trailing 0xFF", kSmallest + "\xFF", onStdin("Expected EOF")},
      {"Ctrl-Z and more",
       kSmallest + "\x1A"
                   "2 3\r\n",
       onStdin("Expected EOF")},
      {"0xFF and more",
       kSmallest + "\xFF"
                   "junk",
       onStdin("Expected EOF")},
  });
}

// The low end for r is l + 1, so l = 5 asks for 6 to 1000000000 and both 5 and -5 fail. An l of
// 1000000000 passes its own check but leaves the empty range from 1000000001 to 1000000000, and
// the error then falls on r. Answers run from 0 to n, so with n = 2 a 3 is refused.
TEST(Validator, NumbersMustLieInTheirRanges) {
  expectVerdicts({
      {"n = 0", "0\r\n", onStdin("Integer 0 violates the range [1, 100000]")},
      {"n = 100001", "100001\r\n", onStdin("Integer 100001 violates the range [1, 100000]")},
      {"l = r", "1\r\n5 5\r\n0\r\n0\r\n", onStdin("Integer 5 violates the range [6, 1000000000]")},
      {"r < l", "1\r\n5 -5\r\n0\r\n0\r\n",
       onStdin("Integer -5 violates the range [6, 1000000000]")},
      {"l = 1000000000 leaves no right end", "1\r\n1000000000 1000000000\r\n0\r\n0\r\n",
       onStdin("Integer 1000000000 violates the range [1000000001, 1000000000]")},
      {"l below the format", "1\r\n-1000000001 0\r\n0\r\n0\r\n",
       onStdin("Integer -1000000001 violates the range [-1000000000, 1000000000]")},
      {"r above the format", "1\r\n0 1000000001\r\n0\r\n0\r\n",
       onStdin("Integer 1000000001 violates the range [1, 1000000000]")},
      {"claimed n + 1", "2\r\n0 1\r\n0 2\r\n3 0\r\n0 0\r\n",
       onStdin("Integer 3 violates the range [0, 2]")},
      {"reference -1", "2\r\n0 1\r\n0 2\r\n0 0\r\n2 -1\r\n",
       onStdin("Integer -1 violates the range [0, 2]")},
  });
}

// The form of a token is tested before its range: "01" and "-0" have values that would fit, and
// 2147483648 is refused as no int32 before the limit of 100000 is applied. Ctrl-Z does not end a
// token, so it shows up inside the quoted text.
TEST(Validator, NumbersMustBeExactIntegerTokens) {
  expectVerdicts({
      {"a leading zero", "01\r\n", onStdin("Expected integer, but \"01\" found")},
      {"a plus sign", "1\r\n+0 1\r\n0\r\n0\r\n", onStdin("Expected integer, but \"+0\" found")},
      {"minus zero", "1\r\n-0 1\r\n0\r\n0\r\n", onStdin("Expected integer, but \"-0\" found")},
      {"a decimal point", "1\r\n0 1.0\r\n0\r\n0\r\n",
       onStdin("Expected integer, but \"1.0\" found")},
      {"beyond 32 bits", "2147483648\r\n", onStdin("Expected int32, but \"2147483648\" found")},
      {"a letter", "1\r\n0 1\r\nx\r\n0\r\n", onStdin("Expected integer, but \"x\" found")},
      {"Ctrl-Z inside a number", "1\x1A\r\n", onStdin("Expected integer, but \"1\x1A\" found")},
  });
}

// The message depends on what was due. After a number the separator is due, so a tab or CR (#13)
// there is an unexpected character. At the start of a token any white space is refused, which is
// where the second of two blanks falls, the first having served as the separator.
TEST(Validator, BlanksMustBeSingleAndOnlyBetweenNumbers) {
  expectVerdicts({
      {"two blanks", "1\r\n0  1\r\n0\r\n0\r\n", onStdin("Unexpected white-space - token expected")},
      {"a leading blank", "1\r\n 0 1\r\n0\r\n0\r\n",
       onStdin("Unexpected white-space - token expected")},
      {"a blank line", "1\r\n\r\n0 1\r\n0\r\n0\r\n",
       onStdin("Unexpected white-space - token expected")},
      {"a tab between numbers", "1\r\n0\t1\r\n0\r\n0\r\n",
       onStdin("Unexpected character '\t', but ' ' expected")},
      {"the line ends after one number", "1\r\n0\r\n0\r\n0\r\n",
       onStdin("Unexpected character #13, but ' ' expected")},
      {"too few answers", "2\r\n0 1\r\n0 2\r\n0\r\n0 0\r\n",
       onStdin("Unexpected character #13, but ' ' expected")},
      {"no answer lines", "1\r\n0 1\r\n", onStdin("Unexpected end of file - token expected")},
      {"an empty input", "", onStdin("Unexpected end of file - token expected")},
  });
}

TEST(Validator, ARepeatedSegmentIsRejectedWithoutTheStreamName) {
  expectVerdicts({
      {"two equal lines", "2\r\n0 1\r\n0 1\r\n0 0\r\n0 0\r\n", "FAIL Segments is not different\n"},
      // The repeated line is read to its end before the repetition is tested.
      {"a repeated line without its line end", "2\r\n0 1\r\n0 1\n0 0\r\n0 0\r\n",
       onStdin("Expected EOLN")},
      // The repetition is found before the answers are read.
      {"a repeat followed by bad answers", "2\r\n3 4\r\n3 4\r\nx\r\n",
       "FAIL Segments is not different\n"},
  });
}

TEST(Validator, ARepeatFarApartInALargeFileIsFound) {
  const int n = 2000;
  std::string segments;
  // Writes 1999 segments whose left ends run from -1000 to 998, so no two are equal, while the
  // right ends, 1000 to 1006, stay above them.
  for (int i = 0; i < n - 1; ++i)
    segments += std::to_string(i - 1000) + " " + std::to_string(1000 + i % 7) + "\r\n";
  std::string answers;
  // k never exceeds n, so k % (n + 1) is k itself: the line holds 1 to 2000, all within the range
  // 0 to n.
  for (int k = 1; k <= n; ++k) answers += std::to_string(k % (n + 1)) + (k < n ? " " : "\r\n");
  const std::string head = std::to_string(n) + "\r\n" + segments;
  // "5 6" shares its left end with the line "5 1004" (i = 1005), so an equal left end alone must
  // not count as a repeat. "-1000 1000" is the line written for i = 0.
  expectVerdicts({
      {"all distinct", head + "5 6\r\n" + answers + answers, ""},
      {"the last repeats the first", head + "-1000 1000\r\n" + answers + answers,
       "FAIL Segments is not different\n"},
  });
}

// A number token of any length costs bounded memory and gives one short
// verdict line: quoted whole up to 1 MiB, beyond that its first 30 bytes,
// "..." and its last 31, as pattern messages shorten long texts.
TEST(Validator, AVeryLongTokenIsQuotedShortened) {
  // Cycles through 1 to 9, so there is no leading zero, and a cut at the wrong place changes the
  // quoted text.
  const auto digits = [](std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('1' + i % 9);
    return text;
  };
  // The first two sizes are 1048576 and 1048577, the last length quoted whole and the first one
  // shortened.
  const std::string longest = digits(1 << 20), longer = digits((1 << 20) + 1),
                    huge = digits(4 << 20) + "x";
  // The result has 30 + 3 + 31 = 64 bytes. The text must have at least 31 bytes, or the start of
  // the tail would wrap below zero.
  const auto shortened = [](const std::string& t) {
    return t.substr(0, 30) + "..." + t.substr(t.size() - 31);
  };
  expectVerdicts({
      {"1 MiB of digits", longest + "\r\n",
       onStdin("Expected integer, but \"" + longest + "\" found")},
      {"one digit more", longer + "\r\n",
       onStdin("Expected integer, but \"" + shortened(longer) + "\" found")},
      {"4 MiB and a letter, as a right end", "1\r\n0 " + huge + "\r\n",
       onStdin("Expected integer, but \"" + shortened(huge) + "\" found")},
  });
}

namespace {

// An absent file is std::nullopt, which differs from a file written with no content.
struct CoverageRun {
  testing_support::RunResult run;
  std::optional<std::string> file;  // what the validator wrote, if anything
};

// The directory is new for each run, so a c.txt found there comes from this run. It is read into
// the result before dir goes out of scope at the return.
CoverageRun runWithCoverage(const std::vector<std::string>& args, const std::string& input) {
  testing_support::TempDir dir;
  testing_support::RunOptions options;
  options.stdinBytes = input;
  options.workDir = dir.path();
  CoverageRun result{
      testing_support::runProgram(testing_support::programPath("validator"), args, options), {}};
  if (std::filesystem::exists(dir / "c.txt"))
    result.file = testing_support::readFile(dir / "c.txt");
  return result;
}

}  // namespace

// Each label's least and most value and its widest range: r's low end, l + 1,
// is widest at the least l.
TEST(ValidatorCoverage, AnAdmittedFileGivesEachLabelsExtremesAndRange) {
  // Each line gives the least and most value seen, then the low and high end of the range. The
  // left ends -1000000000, 0 and 2 give the extremes for l; the least of them sets the low end for
  // r to -999999999. The right ends 5, 1 and 1000000000 give 1 and 1000000000.
  const CoverageRun c = runWithCoverage(
      {"--coverage", "c.txt"}, "3\r\n-1000000000 5\r\n0 1\r\n2 1000000000\r\n1 0 3\r\n0 0 0\r\n");
  EXPECT_EQ(c.run.out, "");
  EXPECT_TRUE(c.run.exitedWith(0));
  EXPECT_EQ(c.file,
            "n 3 3 1 100000\n"
            "l -1000000000 2 -1000000000 1000000000\n"
            "r 1 1000000000 -999999999 1000000000\n"
            "claimed 0 3 0 3\n"
            "reference 0 0 0 3\n");
}

// n and l have already been read and accepted when r fails, yet no file with partial figures may
// appear.
TEST(ValidatorCoverage, ARejectedFileKeepsItsVerdictAndWritesNone) {
  const CoverageRun c = runWithCoverage({"--coverage", "c.txt"}, "1\r\n5 5\r\n0\r\n0\r\n");
  EXPECT_EQ(c.run.out,
            testing_support::textOutput(onStdin("Integer 5 violates the range [6, 1000000000]")));
  EXPECT_TRUE(c.run.exitedWith(3));
  EXPECT_EQ(c.file, std::nullopt);
}

// A bare file name, the option without a name and an option spelled differently must all leave the
// verdict and the exit code of a plain run.
TEST(ValidatorCoverage, OtherArgumentsAreIgnored) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"c.txt"}, {"--coverage"}, {"-", "--cover", "c.txt"}}) {
    const CoverageRun c = runWithCoverage(args, kSmallest);
    EXPECT_EQ(c.run.out, "");
    EXPECT_TRUE(c.run.exitedWith(0));
    EXPECT_EQ(c.file, std::nullopt);
  }
}
