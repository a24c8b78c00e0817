// The small helpers both tools share: whole files as text, whole numbers and
// memory sizes, the option table, the test files' names and first line,
// words and comma lists, and text tables.
#include <gtest/gtest.h>

#include <stdexcept>

#include "file_text.h"
#include "number_text.h"
#include "option_table.h"
#include "run_program.h"
#include "test_files.h"
#include "text_columns.h"
#include "text_words.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The message of what `action` throws, or "" when it throws nothing.
template <typename Action>
std::string failureOf(Action action) {
  // Only std::runtime_error is caught; another exception type escapes and fails the calling test.
  // Since success gives "", a comparison with an expected message also fails when nothing is
  // thrown.
  try {
    action();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(FileText, KeepsEveryByteAndNamesTheFileThatCannotBeRead) {
  TempDir dir;
  // The explicit length of 10 is needed because the text holds a zero byte: built from the bare
  // literal, the string would stop after its first three bytes.
  const std::string bytes("a\r\n\0\xff\x1a end", 10);
  writeFileText(dir / "f", bytes);
  EXPECT_EQ(readFileText(dir / "f"), bytes);
  // Writing nothing over the ten bytes must leave an empty file, so a write replaces the old
  // content.
  writeFileText(dir / "f", "");
  EXPECT_EQ(readFileText(dir / "f"), "");
  EXPECT_EQ(readFileTextIfAny(dir / "missing"), std::nullopt);
  EXPECT_EQ(failureOf([&] { readFileText(dir / "missing"); }),
            "cannot read " + (dir / "missing").string() + ": No such file or directory");
}

TEST(FileText, AWriteThatDoesNotReachTheDiskIsAnError) {
  // A full device takes the bytes into the buffer and refuses them at the flush.
  EXPECT_EQ(failureOf([] { writeFileText("/dev/full", "OK\n"); }),
            "cannot write /dev/full: No space left on device");
  // Here the open itself fails, unlike the flush above, and the message has the same form.
  EXPECT_EQ(failureOf([] { writeFileText("/nonexistent/f", "OK\n"); }),
            "cannot write /nonexistent/f: No such file or directory");
}

TEST(TestFiles, NamesAndSegmentCount) {
  // Three digits are a minimum width: 5 is padded with zeros, while 1234 keeps all its digits.
  EXPECT_EQ(testFileName(5, ".dat"), "005.dat");
  EXPECT_EQ(testFileName(1234, ".ans"), "1234.ans");
  TempDir dir;
  testing_support::writeFile(dir / "t", "100000\r\n1 2\r\n");
  // The count is taken from the first line alone; the file holds just one segment and is still
  // accepted.
  EXPECT_EQ(segmentCount(dir / "t"), 100000);
  testing_support::writeFile(dir / "t", "\r\n");
  EXPECT_EQ(failureOf([&] { segmentCount(dir / "t"); }),
            (dir / "t").string() + " does not begin with a number");
}

TEST(NumberText, WholeNumbersInARangeAndNothingElse) {
  // Both bounds are inclusive, and leading zeros are allowed. A plus sign, blanks or trailing
  // characters are refused even where the number would be in range, and twenty nines, too large
  // for long long, give no value instead of a wrapped one.
  const struct {
    const char* text;
    long long min, max;
    std::optional<long long> value;
  } cases[] = {
      {"35", 1, 9999, 35},
      {"9999", 1, 9999, 9999},
      {"10000", 1, 9999, std::nullopt},
      {"0", 1, 9999, std::nullopt},
      {"0", 0, 9, 0},
      {"007", 1, 9999, 7},
      {"-1", 1, 9999, std::nullopt},
      {"-1", -5, 5, -1},
      {"+1", -5, 5, std::nullopt},
      {"", 0, 9, std::nullopt},
      {" 1", 0, 9, std::nullopt},
      {"1 ", 0, 9, std::nullopt},
      {"1e3", 0, 9999, std::nullopt},
      {"99999999999999999999", 0, 9, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parseWholeNumber(c.text, c.min, c.max), c.value) << '"' << c.text << '"';
}

// ejudge's memory sizes, as problem.cfg and the options give them.
TEST(NumberText, EjudgeMemorySizes) {
  // The suffixes are powers of 1024, in capitals only, so 65536K is 65536 * 2^10 = 64 * 2^20
  // bytes; without a suffix the number is in bytes. Zero is refused. In the last case the digits
  // fit a long long, but their product with 2^30 does not, so the multiplication needs its own
  // overflow check.
  const struct {
    std::string text;
    std::optional<long long> bytes;
  } cases[] = {
      {"256M", 256L << 20},   {"65536K", 64L << 20},  {"2G", 2L << 30},
      {"4096", 4096},         {"", std::nullopt},     {"M", std::nullopt},
      {"0M", std::nullopt},   {"12X", std::nullopt},  {"-5M", std::nullopt},
      {"1.5G", std::nullopt}, {"256m", std::nullopt}, {"99999999999999G", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseMemorySize(c.text), c.bytes) << c.text;
}

// An empty item of a list stays, to be refused by name ("unknown verdict
// \"\""); only a comma at the end adds none.
TEST(TextWords, WordsAndCommaItems) {
  // The carriage return counts as a blank, so a line ending in CRLF leaves no stray byte on its
  // last word.
  EXPECT_EQ(wordsOf(" group\tsmall  2-6\r"), (std::vector<std::string>{"group", "small", "2-6"}));
  EXPECT_EQ(wordsOf("  \t"), std::vector<std::string>{});
  const struct {
    const char* list;
    std::vector<std::string> items;
  } cases[] = {
      {"OK,WA", {"OK", "WA"}},
      {"OK,,WA", {"OK", "", "WA"}},
      {",OK", {"", "OK"}},
      {"OK,", {"OK"}},
      {"", {}},
      {"OK", {"OK"}},
  };
  for (const auto& c : cases) EXPECT_EQ(commaItems(c.list), c.items) << '"' << c.list << '"';
}

// A row may be shorter than the others; no line ends in blanks.
TEST(TextColumns, EachColumnAsWideAsItsWidestCell) {
  // The first column is 9 wide for "sol_sweep" and two blanks follow it, so "solution" gets three.
  // The empty cell after "a" would leave only padding, which is cut off.
  EXPECT_EQ(alignedColumns({{"solution", "score"}, {"sol_sweep", "100", "held"}, {"a", ""}}),
            "solution   score\n"
            "sol_sweep  100    held\n"
            "a\n");
  EXPECT_EQ(alignedColumns({}), "");
}

// A table with an option of each kind, as a tool sets one up.
struct Settings {
  std::string out = "default";
  unsigned jobs = 1;
  bool old = false;
};

// The handlers write straight into `s`, so it must outlive the returned table. 99 is the largest
// value --jobs takes, and 7 is the exit status for wrong usage.
OptionTable tableFor(Settings& s) {
  OptionTable table("tool", "Usage: tool [OPTION]...\n\n", "\nExit status: 0.\n", 7);
  table.value("--out", "DIR", "where it goes\n(default: default)",
              [&s](const std::string& v) { s.out = v; });
  table.number("--jobs", "N", "runs at once", s.jobs, 99);
  table.flag("--old", "the older set", [&s] { s.old = true; });
  return table;
}

// `args` is taken by value so that argv can point into writable strings that live until parse
// returns. The program name comes first, as in a real argv.
int parseArgs(OptionTable& table, std::vector<std::string> args) {
  std::vector<char*> argv{const_cast<char*>("tool")};
  for (auto& a : args) argv.push_back(a.data());
  table.parse(static_cast<int>(argv.size()), argv.data());
  return 0;
}

TEST(OptionTable, UsageTextLinesUpEveryOptionWithItsHelp) {
  Settings s;
  // The longest option, "--out DIR", has 9 characters, so help starts at column 2 + 9 + 2 = 13,
  // and a line break inside a help text continues there. The table adds --help itself.
  EXPECT_EQ(tableFor(s).usageText(),
            "Usage: tool [OPTION]...\n"
            "\n"
            "  --out DIR  where it goes\n"
            "             (default: default)\n"
            "  --jobs N   runs at once\n"
            "  --old      the older set\n"
            "  --help     show this text\n"
            "\n"
            "Exit status: 0.\n");
}

TEST(OptionTable, AppliesTheOptionsInTheirOrder) {
  Settings s;
  OptionTable table = tableFor(s);
  // Each handler runs as its option is read, so the second --out overwrites the first.
  parseArgs(table, {"--jobs", "3", "--old", "--out", "a", "--out", "b"});
  EXPECT_EQ(s.out, "b");
  EXPECT_EQ(s.jobs, 3u);
  EXPECT_TRUE(s.old);
}

TEST(OptionTable, RefusesWhatItCannotUseWithTheUsageStatus) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--jobs", "0"}, "tool: --jobs needs a positive number, not 0\nTry --help.\n"},
      {{"--jobs", "100"}, "tool: --jobs needs a positive number, not 100\nTry --help.\n"},
      {{"--old", "--jobs"}, "tool: --jobs needs a value\nTry --help.\n"},
      {{"--colour"}, "tool: unknown option --colour\nTry --help.\n"},
      {{"-h"}, "tool: unknown option -h\nTry --help.\n"},
  };
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program and
  // changes to `s` stay in the child. The message is a regular expression searched for in standard
  // error, so a new message with special characters needs escaping.
  for (const auto& c : cases) {
    Settings s;
    OptionTable table = tableFor(s);
    EXPECT_EXIT(parseArgs(table, c.args), ::testing::ExitedWithCode(7), c.message) << c.args[0];
  }
  Settings s;
  OptionTable table = tableFor(s);
  // --help ends the program with 0 before --colour is read; otherwise the status would be 7. The
  // empty pattern accepts whatever is on standard error.
  EXPECT_EXIT(parseArgs(table, {"--out", "x", "--help", "--colour"}), ::testing::ExitedWithCode(0),
              "");
}

TEST(OptionTable, TakesOneOperandAnywhereAndRefusesAMissingOrSecondOne) {
  Settings s;
  std::string file;
  OptionTable table = tableFor(s);
  table.operand("no FILE given", [&file](const std::string& v) { file = v; });
  parseArgs(table, {"--old", "a.cpp", "--out", "x"});
  EXPECT_EQ(file, "a.cpp");
  EXPECT_EQ(s.out, "x");
  // The table has already parsed an operand above and `file` still holds it, yet this parse must
  // report it missing: whether an operand was given is judged afresh for each parse.
  EXPECT_EXIT(parseArgs(table, {"--old"}), ::testing::ExitedWithCode(7),
              "tool: no FILE given\nTry --help.\n");
  // A second operand has no place to go and is reported as an unknown option, although it has no
  // dash.
  EXPECT_EXIT(parseArgs(table, {"a.cpp", "b.cpp"}), ::testing::ExitedWithCode(7),
              "tool: unknown option b.cpp\nTry --help.\n");
}

}  // namespace
