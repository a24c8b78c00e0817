// The validator's bad files: each mutation of a test with the verdict line
// the format's rules give it, checked against the built validator too; and
// the trial that stops the preparation when a file gets another line.
#include <gtest/gtest.h>

#include <map>

#include "bad_files.h"
#include "mutations.h"
#include "proof_record.h"
#include "proof_standin.h"
#include "run_program.h"
#include "validator_trial.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Run options that feed the bytes to the program on standard input, which is why the reader's
// messages end in "(stdin)".
RunOptions inputOf(const std::string& bytes) {
  RunOptions options;
  options.stdinBytes = bytes;
  return options;
}

// In order: n, the n segments, the claimed answers and the reference answers. The CR LF line ends
// are part of the format, so they are written out here.
const char kSample[] = "4\r\n5 6\r\n4 7\r\n5 8\r\n5 9\r\n4 0 4 0\r\n2 0 4 0\r\n";

// The full verdict line for an error met while reading, without its line end. Verdicts on the test
// as a whole, such as the one for equal segments, lack the "(stdin)" and are written out in full.
std::string reader(const std::string& message) {
  return "FAIL " + message + " (stdin)";
}

// What one mutation gives: the bytes of the bad file, and the verdict line expected for it,
// without a line end.
struct MadeMutation {
  std::string bytes, expected;
};

// Makes each mutation of the test in turn and files it under its description. Two mutations with
// one description would overwrite each other, so descriptions must be unique within a test. Throws
// if the test is not in the plain form, since TestMutations does.
std::map<std::string, MadeMutation> mutationsByDescription(const std::string& test) {
  const TestMutations mutations(test);
  std::map<std::string, MadeMutation> byDescription;
  for (size_t k = 0; k < mutations.size(); ++k) {
    const Mutation m = mutations.make(k);
    byDescription[m.description] = {m.bytes.str(), m.expected};
  }
  return byDescription;
}

// Every mutation of the sample, with the line the validator must print.
const std::map<std::string, std::string> kSampleRejections = {
    {"LF instead of CR LF after segment 1", reader("Expected EOLN")},
    {"no line end after the last line", reader("Expected EOLN")},
    {"CR LF after the last line end", reader("Expected EOF")},
    {"a blank after the last line end", reader("Expected EOF")},
    {"byte 0x1A after the last line end", reader("Expected EOF")},
    {"byte 0xFF after the last line end", reader("Expected EOF")},
    {"two blanks between the ends of segment 1", reader("Unexpected white-space - token expected")},
    {"a tab between the ends of segment 1", reader("Unexpected character '\t', but ' ' expected")},
    {"a blank before n", reader("Unexpected white-space - token expected")},
    {"a blank before segment 1", reader("Unexpected white-space - token expected")},
    {"a blank before the line end of segment 1", reader("Expected EOLN")},
    {"a leading zero in n", reader("Expected integer, but \"04\" found")},
    {"a plus sign before n", reader("Expected integer, but \"+4\" found")},
    {"l of segment 1 written as -0", reader("Expected integer, but \"-0\" found")},
    {"an empty file", reader("Unexpected end of file - token expected")},
    {"n = 0", reader("Integer 0 violates the range [1, 100000]")},
    {"n = 100001", reader("Integer 100001 violates the range [1, 100000]")},
    // The claimed answers "4 0 4 0" are read as a fifth segment.
    {"n one more than the segment lines given",
     reader("Integer 0 violates the range [5, 1000000000]")},
    // Segment 4, "5 9", is read as the claimed answers.
    {"n one less than the segment lines given", reader("Integer 5 violates the range [0, 3]")},
    {"l of segment 1 = -1000000001",
     reader("Integer -1000000001 violates the range [-1000000000, 1000000000]")},
    {"r of segment 1 = 1000000001",
     reader("Integer 1000000001 violates the range [6, 1000000000]")},
    {"segment 1 with l = r", reader("Integer 5 violates the range [6, 1000000000]")},
    {"segment 1 with l > r (its ends swapped)",
     reader("Integer 5 violates the range [7, 1000000000]")},
    {"the first claimed answer = n + 1", reader("Integer 5 violates the range [0, 4]")},
    {"the first reference answer = -1", reader("Integer -1 violates the range [0, 4]")},
    {"the last claimed answer = n + 1", reader("Integer 5 violates the range [0, 4]")},
    {"the last reference answer missing", reader("Unexpected character #13, but ' ' expected")},
    {"the reference answer line missing", reader("Unexpected end of file - token expected")},
    {"segment 2 the same as segment 1", "FAIL Segments is not different"},
};

// Compares whole maps, so a mutation that is missing, added or renamed fails here as well as one
// with another line. A new kind of mutation that applies to the sample needs its entry in
// kSampleRejections.
TEST(Mutations, EachMutationOfTheSampleGetsTheLineTheFormatGivesIt) {
  const auto mutations = mutationsByDescription(kSample);
  std::map<std::string, std::string> expected;
  for (const auto& [description, m] : mutations) expected[description] = m.expected;
  EXPECT_EQ(expected, kSampleRejections);
}

// The test above compares only the predicted lines; this one runs the validator on the same bytes.
// Both the exit status 3 and the whole output must match, so extra output fails too.
TEST(Mutations, TheBuiltValidatorPrintsExactlyThatLineForEach) {
  for (const auto& [description, m] : mutationsByDescription(kSample)) {
    const RunResult run = runProgram(programPath("validator"), {}, inputOf(m.bytes));
    EXPECT_TRUE(run.exitedWith(3)) << description;
    EXPECT_EQ(run.out, m.expected + textLineEnd()) << description;
  }
}

TEST(Mutations, MutationsChangeOnlyWhatTheySay) {
  const auto mutations = mutationsByDescription(kSample);
  // The ends trade places and nothing else moves: "5 6" becomes "6 5", while the answers stay as
  // they were.
  EXPECT_EQ(mutations.at("segment 1 with l > r (its ends swapped)").bytes,
            "4\r\n6 5\r\n4 7\r\n5 8\r\n5 9\r\n4 0 4 0\r\n2 0 4 0\r\n");
  // The blank before the missing answer goes with it, so CR follows the 4 directly. That is why
  // the verdict names character #13 where a blank was expected.
  EXPECT_EQ(mutations.at("the last reference answer missing").bytes,
            "4\r\n5 6\r\n4 7\r\n5 8\r\n5 9\r\n4 0 4 0\r\n2 0 4\r\n");
  EXPECT_EQ(mutations.at("a tab between the ends of segment 1").bytes,
            "4\r\n5\t6\r\n4 7\r\n5 8\r\n5 9\r\n4 0 4 0\r\n2 0 4 0\r\n");
  EXPECT_EQ(mutations.at("byte 0xFF after the last line end").bytes, std::string(kSample) + "\xFF");
}

// Where a small test makes the format's rules stop elsewhere.
TEST(Mutations, SmallTestsStopWhereTheRulesSay) {
  // The expected line is a std::string because reader() returns a temporary; a pointer into it
  // would dangle once the table is built.
  struct Case {
    const char* test;
    const char* mutation;
    std::string expected;
  };
  // The verdict depends on where the reading stops. With n = 2 read as 3, the claimed answers "2
  // 0" become segment 3: l = 2 requires r in [3, 1000000000], and 0 is outside. In the last case r
  // becomes l, -1000000000, while the least r allowed is l + 1 = -999999999.
  const Case cases[] = {
      // n = 1: the one claimed answer read as a segment lacks its blank.
      {"1\r\n0 1\r\n0\r\n0\r\n", "n one more than the segment lines given",
       reader("Unexpected character #13, but ' ' expected")},
      {"1\r\n0 1\r\n0\r\n0\r\n", "n one less than the segment lines given",
       reader("Integer 0 violates the range [1, 100000]")},
      {"1\r\n0 1\r\n0\r\n0\r\n", "the last reference answer missing",
       reader("Unexpected white-space - token expected")},
      // n = 2 read as 1: the segment "0 2" as one answer line of a single answer.
      {"2\r\n0 1\r\n0 2\r\n2 0\r\n2 0\r\n", "n one less than the segment lines given",
       reader("Expected EOLN")},
      {"2\r\n0 1\r\n0 2\r\n2 0\r\n2 0\r\n", "n one more than the segment lines given",
       reader("Integer 0 violates the range [3, 1000000000]")},
      {"2\r\n-1000000000 1000000000\r\n0 2\r\n1 0\r\n1 0\r\n", "segment 1 with l = r",
       reader("Integer -1000000000 violates the range [-999999999, 1000000000]")},
  };
  for (const Case& c : cases) {
    const auto mutations = mutationsByDescription(c.test);
    // Stops with the mutation's name if it was not made; at() below would throw without saying
    // which one.
    ASSERT_TRUE(mutations.count(c.mutation)) << c.mutation;
    const MadeMutation& m = mutations.at(c.mutation);
    EXPECT_EQ(m.expected, c.expected) << c.mutation << " of " << c.test;
    const RunResult run = runProgram(programPath("validator"), {}, inputOf(m.bytes));
    EXPECT_EQ(run.out, m.expected + textLineEnd()) << c.mutation << " of " << c.test;
  }
  // A test with n = 1 has no segment 2, so this mutation is left out of the list.
  EXPECT_FALSE(
      mutationsByDescription("1\r\n0 1\r\n0\r\n0\r\n").count("segment 2 the same as segment 1"));
}

TEST(Mutations, OnlyATestInThePlainFormIsMutated) {
  // In turn: LF line ends with the answers missing, no line of reference answers, a leading zero
  // in l, and an empty file. The braces matter: with parentheses the statement would declare a
  // variable called notPlain instead of constructing from it.
  for (const char* notPlain : {"4\n5 6\n", "1\r\n0 1\r\n0\r\n", "1\r\n00 1\r\n0\r\n0\r\n", ""})
    EXPECT_THROW(TestMutations{notPlain}, std::runtime_error) << notPlain;
}

// A validator that admits a file, or rejects it with another line, stops the
// preparation with the mutation and what the validator printed.
TEST(ValidatorTrial, NamesEveryFileNotRejectedAsItMustBe) {
  TempDir dir;
  writeFile(dir / "001.dat", kSample);
  fs::create_directories(dir / "invalid");
  writeFile(dir / "invalid" / "empty.dat", "");
  // A hand-written bad file has its verdict line beside it, under the same name with the extension
  // .expected.
  writeFile(dir / "invalid" / "empty.expected",
            reader("Unexpected end of file - token expected") + "\n");
  const std::vector<std::pair<int, fs::path>> tests{{1, dir / "001.dat"}};

  // The sample gives 29 mutations, and the one hand-written file makes 30. Each trial in this test
  // has a scratch directory of its own.
  const ValidatorTrial good = tryValidatorOnBadFiles(programPath("validator"), tests,
                                                     dir / "invalid", dir / "scratch-good", 4);
  EXPECT_EQ(good.failures(), 0u) << good.failureList();
  EXPECT_EQ(good.summary(),
            "30 bad files (29 mutations of tests 1; 1 hand-written), each rejected with its line");

  const ValidatorTrial admitting = tryValidatorOnBadFiles(
      standInScript(dir, "admits", "exit 0"), tests, dir / "invalid", dir / "scratch-admits", 4);
  EXPECT_EQ(admitting.failures(), 30u);
  EXPECT_NE(
      admitting.failureList().find(
          "test 1, n = 0: expected \"FAIL Integer 0 violates the range [1, 100000] (stdin)\", "
          "the validator printed \"\" (exit status 0)"),
      std::string::npos)
      << admitting.failureList();

  const ValidatorTrial terse = tryValidatorOnBadFiles(
      standInScript(dir, "terse", "echo 'FAIL Expected EOLN (stdin)'; exit 3"), tests,
      dir / "invalid", dir / "scratch-terse", 4);
  // The three are the LF after segment 1, the missing last line end and the blank before the line
  // end of segment 1, which leaves 30 - 3 = 27. The list shows the printed line end as \n, so each
  // entry keeps to one line.
  EXPECT_EQ(terse.failures(), 27u);  // three mutations do get that line
  EXPECT_NE(terse.failureList().find("invalid/empty.dat, hand-written: expected \"FAIL Unexpected "
                                     "end of file - token expected (stdin)\", the validator "
                                     "printed \"FAIL Expected EOLN (stdin)\\n\" (exit status 3)"),
            std::string::npos)
      << terse.failureList();
}

TEST(ProofRecord, KeepsEveryByteOfTheVerdictsItRecords) {
  ProofRecord record;
  record.validator.mutatedTests = {1, 12};
  // The record is text with its fields parted by tabs, so these values are the hard ones: a tab
  // and a line end inside a field, a backslash before an x that must not be read back as an
  // escape, a byte outside ASCII, and an empty field.
  record.validator.verdicts = {
      {"test 1", "a tab", reader("Unexpected character '\t', but ' ' expected"),
       reader("Unexpected character '\t', but ' ' expected") + "\n", "exit status 3", true},
      {"invalid/x.dat", "hand-written", "FAIL \\x\xFF", "", "exit status 0", false}};
  const ProofRecord read = proofRecordFromText(proofRecordText(record));
  EXPECT_EQ(read.validator.mutatedTests, record.validator.mutatedTests);
  ASSERT_EQ(read.validator.verdicts.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const BadFileVerdict &a = read.validator.verdicts[i], &b = record.validator.verdicts[i];
    // std::tie compares all six fields at once, held included.
    EXPECT_EQ(std::tie(a.origin, a.description, a.expected, a.printed, a.ending, a.held),
              std::tie(b.origin, b.description, b.expected, b.printed, b.ending, b.held));
  }
  // A line with too few fields is an error and is not skipped.
  EXPECT_THROW(proofRecordFromText("bad-file\tonly two\n"), std::runtime_error);
}

TEST(ProofRecord, KeepsTheGroupsAndEachTestsCoverage) {
  ProofRecord record;
  record.groups = {{"sample", 1, 1}, {"rest", 2, 3}};
  // The position gives the test's number, so test 2 has no coverage. It must come back as
  // std::nullopt in its place, or test 3's coverage would move to test 2. Each label holds its
  // least and greatest value, then the ends of its range.
  record.coverage = {TestCoverage{{"n", 4, 4, 1, 100000}, {"l", -5, 9, -1000000000, 1000000000}},
                     std::nullopt, TestCoverage{{"n", 1, 1, 1, 100000}}};
  const ProofRecord read = proofRecordFromText(proofRecordText(record));
  ASSERT_EQ(read.groups.size(), 2u);
  EXPECT_EQ(read.groups[1].name, "rest");
  EXPECT_EQ(read.groups[1].last, 3);
  ASSERT_EQ(read.coverage.size(), 3u);
  EXPECT_EQ(coverageText(*read.coverage[0]), "n 4 4 1 100000\nl -5 9 -1000000000 1000000000\n");
  EXPECT_FALSE(read.coverage[1]);
  EXPECT_EQ(coverageText(*read.coverage[2]), "n 1 1 1 100000\n");
  // Coverage for test 3 is refused when the record says there are 2 tests.
  EXPECT_THROW(proofRecordFromText("tests\t2\ncoverage\t3\tn\t1\t1\t1\t1\n"), std::runtime_error);
  // The message names the line, the comments counted.
  try {
    proofRecordFromText("# a comment\ntests\t2\ncoverage\t3\tn\t1\t1\t1\t1\n");
    // Without this the test would pass when nothing is thrown.
    ADD_FAILURE() << "no error for the coverage of test 3 of 2";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "proof.txt, line 3: cannot read it");
  }
}

// The pairing is checked both ways: a .dat without its .expected, and an .expected without its
// .dat. Each has its own directory, so neither error can hide the other.
TEST(ValidatorTrial, AHandWrittenFileNeedsItsLineBesideIt) {
  TempDir dir;
  writeFile(dir / "lonely.dat", "x");
  EXPECT_THROW(handWrittenBadFiles(dir.path()), std::runtime_error);
  TempDir other;
  writeFile(other / "lonely.expected", "FAIL x\n");
  EXPECT_THROW(handWrittenBadFiles(other.path()), std::runtime_error);
}

}  // namespace
