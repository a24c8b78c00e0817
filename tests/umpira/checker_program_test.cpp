// A checker built on the library: its verdict line, report files, exit codes
// and command line, read byte for byte from the outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "run_program.h"

namespace {

using namespace testing_support;

// The line that argument failures are checked against, both for a command line and for names
// passed after --files. The help test spells out its own copy, because there the same text is
// broken over two lines. It has to stay above withHelpSentence, which is built from it: constants
// in one source file are initialised from top to bottom.
const std::string usage =
    "Program must be run with the following arguments: "
    "<input-file> <output-file> <answer-file> [<report-file> [<-appes>]]";
// What the console shows once a report file takes the verdict. The leading line break is part of
// the expected bytes.
const std::string reportNotice = "\nSee file to check exit message\n";
// No line break follows the declaration, so the result element starts on the same line in each
// expected XML report.
const std::string xmlHeader = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

// The three files of one check, in a folder of their own.
class CheckFiles {
 public:
  // The action in the input file selects what the checker does. The output is written exactly as
  // given, with no line end added, so a case controls the trailing bytes itself.
  CheckFiles(const std::string& action, const std::string& output = "") {
    writeFile(dir_ / "input", action + "\n");
    writeFile(dir_ / "output", output);
    writeFile(dir_ / "answer", "42\n");
  }
  // Only joins the name to the folder. The file need not exist, and tests use this for reports
  // still to be written and for files meant to be absent.
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> arguments() const {
    return {path("input"), path("output"), path("answer")};
  }
  // The extra arguments land after the three files, where the command line expects the report file
  // and then the XML switch.
  RunResult run(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = arguments();
    args.insert(args.end(), extra.begin(), extra.end());
    return runProgram(testProgramPath("core_checker"), args);
  }

 private:
  // Lives as long as the object, so reports must be read back while the CheckFiles is still in
  // scope.
  TempDir dir_;
};

// One row of the outcome table. The console text is written with plain \n and goes through
// textOutput before it is compared.
struct Verdict {
  const char* action;
  std::string output;  // the contestant's output file
  std::string console;
  int exitCode;
};

// Instantiated cases are listed as Outcomes/CheckerVerdict, so the plain TEST that uses the same
// suite name further down does not clash with this fixture.
class CheckerVerdict : public testing::TestWithParam<Verdict> {};

TEST_P(CheckerVerdict, PrintsTheLineAndExitsWithTheCode) {
  const Verdict& v = GetParam();
  // The temporary CheckFiles lasts until the end of this statement, so its files are there for the
  // whole run.
  RunResult result = CheckFiles(v.action, v.output).run();
  EXPECT_EQ(result.out, textOutput(v.console)) << v.action;
  EXPECT_TRUE(result.exitedWith(v.exitCode)) << v.action << " exited with " << result.exitCode;
  EXPECT_EQ(result.err, "");
}

// Exit codes are 0 for ok, 1 for wrong, 2 for format and 3 for FAIL, while partial results exit
// with their points: pc13 gives 13 and pc0 gives 0. An accept holds only if nothing but whitespace
// is left in the output, so "42\r\n7" turns it into a format error. The percent signs in the
// ensure rows must reach the console unchanged.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, CheckerVerdict,
    testing::Values(Verdict{"accept", "", "ok answer is right\n", 0},
                    Verdict{"accept", " \t\r\n\n  ", "ok answer is right\n", 0},
                    Verdict{"accept", "42\r\n7",
                            "wrong output format Extra information in the output file\n", 2},
                    Verdict{"wrong", "", "wrong answer expected 1, found 2\n", 1},
                    Verdict{"format", "", "wrong output format bad layout\n", 2},
                    Verdict{"fail", "", "FAIL jury is wrong\n", 3},
                    Verdict{"extra", "", "wrong output format more data\n", 2},
                    Verdict{"pc13", "", "partially correct (13) result=5\n", 13},
                    Verdict{"pc0", "", "partially correct (0) nothing earned\n", 0},
                    Verdict{"negative", "", "FAIL What is the code ??? \n", 3},
                    Verdict{"ensure", "", "FAIL 50% off\n", 3},
                    Verdict{"ensuref", "", "FAIL 100% sure\n", 3},
                    Verdict{"ensure-true", "", "ok still running\n", 0}),
    testing_support::namedBy([](const Verdict& v) { return v.action; }));

// Kept out of the table because the message ends with the path of the file at fault, which is
// known only once the folder exists. Errors in the input or answer count as the jury's, hence exit
// code 3 and not 2.
TEST(CheckerVerdict, ReadingErrorInAJuryFileNamesTheFile) {
  CheckFiles files("answer-error");
  RunResult result = files.run();
  EXPECT_EQ(result.out, textOutput("FAIL Expected EOLN (" + files.path("answer") + ")\n"));
  EXPECT_TRUE(result.exitedWith(3));

  CheckFiles input("input-error");
  result = input.run();
  EXPECT_EQ(result.out, textOutput("FAIL Expected EOF (" + input.path("input") + ")\n"));
  EXPECT_TRUE(result.exitedWith(3));
}

// One row of the report table; xml decides whether -appes follows the report's name.
struct Report {
  const char* action;
  std::string output;
  bool xml;
  std::string contents;
  int exitCode;
};

class CheckerReport : public testing::TestWithParam<Report> {};

TEST_P(CheckerReport, HoldsTheVerdictWhileTheConsoleOnlyPointsToIt) {
  const Report& r = GetParam();
  CheckFiles files(r.action, r.output);
  std::vector<std::string> extra{files.path("report")};
  if (r.xml) extra.push_back("-appes");
  RunResult result = files.run(extra);
  // The same notice is expected for each outcome, so only the report and the exit code tell the
  // verdicts apart.
  EXPECT_EQ(result.out, textOutput(reportNotice));
  EXPECT_EQ(readFile(files.path("report")), textOutput(r.contents));
  EXPECT_TRUE(result.exitedWith(r.exitCode)) << r.action << " exited with " << result.exitCode;
}

// A plain report holds the bare message, without the "wrong answer" prefix and without a line end.
// The XML form names the outcome in an attribute, escapes <, >, & and quotes, and puts a dot for
// the tab, so "<a & \"b\">\tend" ends in "&gt;.end". The bytes C0 and FF pass through as they are.
INSTANTIATE_TEST_SUITE_P(
    Files, CheckerReport,
    testing::Values(
        Report{"wrong", "", false, "expected 1, found 2", 1},
        Report{"escape", "", false, "<a & \"b\">\tend", 1},
        Report{"accept", "", true,
               xmlHeader + "<result outcome = \"accepted\">answer is right</result>\n", 0},
        Report{"wrong", "", true,
               xmlHeader + "<result outcome = \"wrong-answer\">expected 1, found 2</result>\n", 1},
        Report{"format", "", true,
               xmlHeader + "<result outcome = \"presentation-error\">bad layout</result>\n", 2},
        Report{"fail", "", true, xmlHeader + "<result outcome = \"fail\">jury is wrong</result>\n",
               3},
        Report{"accept", "x", true,
               xmlHeader +
                   "<result outcome = \"presentation-error\">Extra information in the output "
                   "file</result>\n",
               2},
        Report{"pc13", "", true,
               xmlHeader +
                   "<result outcome = \"partially-correct\" pctype = \"13\">result=5</result>\n",
               13},
        Report{
            "escape", "", true,
            xmlHeader +
                "<result outcome = \"wrong-answer\">&lt;a &amp; &quot;b&quot;&gt;.end</result>\n",
            1},
        Report{"high-bytes", "", true,
               xmlHeader + "<result outcome = \"wrong-answer\">\xC0\xFF.|</result>\n", 1}),
    testing_support::namedBy([](const Report& r) {
      // The suffix separates the plain and XML rows of one action, such as wrong and escape.
      return std::string(r.action) + (r.xml ? " xml" : "");
    }));

// A formatted message is cut to what the 2 MiB buffer holds with its zero.
TEST(CheckerReport, LongFormattedMessageIsCutToTheBuffer) {
  CheckFiles files("long");
  RunResult result = files.run({files.path("report")});
  // 2 * 1024 * 1024 is 2097152 bytes; one goes to the closing zero, which leaves 2097151
  // characters. The report carries no prefix or line end, so its length is that of the message.
  EXPECT_EQ(readFile(files.path("report")), std::string(2 * 1024 * 1024 - 1, 'x'));
  EXPECT_TRUE(result.exitedWith(1));
}

// The match is not simply case-insensitive: -APPES works here, but the mixed -Appes is refused in
// the CheckerCommandLine table.
TEST(CheckerReport, UpperCaseXmlSwitchIsAccepted) {
  CheckFiles files("fail");
  RunResult result = files.run({files.path("report"), "-APPES"});
  EXPECT_EQ(readFile(files.path("report")),
            textOutput(xmlHeader + "<result outcome = \"fail\">jury is wrong</result>\n"));
  EXPECT_TRUE(result.exitedWith(3));
}

// The report file cannot take the verdict, so the failure shows on the console.
TEST(CheckerReport, UnwritableReportFileIsAFailure) {
  CheckFiles files("wrong");
  // Nothing creates that folder, so the report cannot be opened. The exit code becomes 3 in place
  // of the 1 that "wrong" gives otherwise.
  RunResult result = files.run({files.path("no-such-folder/report")});
  EXPECT_EQ(result.out, textOutput("FAIL Can not write to Result file\n"));
  EXPECT_TRUE(result.exitedWith(3));
}

// A missing output file is charged to the contestant with code 2, even though the action itself
// would accept.
TEST(CheckerFiles, MissingOutputFileIsAPresentationError) {
  CheckFiles files("accept");
  const std::string missing = files.path("absent");
  std::vector<std::string> args{files.path("input"), missing, files.path("answer")};
  RunResult result = runProgram(testProgramPath("core_checker"), args);
  EXPECT_EQ(result.out, textOutput("wrong output format File not found: \"" + missing + "\"\n"));
  EXPECT_TRUE(result.exitedWith(2));

  // With a report file the same message moves there and loses its "wrong output format" prefix.
  args.push_back(files.path("report"));
  result = runProgram(testProgramPath("core_checker"), args);
  EXPECT_EQ(result.out, textOutput(reportNotice));
  EXPECT_EQ(readFile(files.path("report")), "File not found: \"" + missing + "\"");
  EXPECT_TRUE(result.exitedWith(2));
}

// Unlike a missing output file, an absent answer file does not stop the check: the line and code
// match those of a run with the answer in place.
TEST(CheckerFiles, MissingAnswerFileReadsAsEmpty) {
  CheckFiles files("accept");
  RunResult result = runProgram(testProgramPath("core_checker"),
                                {files.path("input"), files.path("output"), files.path("absent")});
  EXPECT_EQ(result.out, textOutput("ok answer is right\n"));
  EXPECT_TRUE(result.exitedWith(0));
}

TEST(CheckerFiles, NamesGivenDirectlyActLikeTheCommandLine) {
  CheckFiles files("wrong");
  const std::string checker = testProgramPath("core_checker");
  // The second argument says how many of the names after it count: 3 for the files alone, 5 with
  // the report and its switch.
  std::vector<std::string> args{"--files", "3"};
  for (const std::string& name : files.arguments()) args.push_back(name);
  RunResult result = runProgram(checker, args);
  EXPECT_EQ(result.out, textOutput("wrong answer expected 1, found 2\n"));
  EXPECT_TRUE(result.exitedWith(1));

  args[1] = "5";
  args.push_back(files.path("report"));
  args.push_back("-appes");
  result = runProgram(checker, args);
  EXPECT_EQ(result.out, textOutput(reportNotice));
  EXPECT_EQ(
      readFile(files.path("report")),
      textOutput(xmlHeader + "<result outcome = \"wrong-answer\">expected 1, found 2</result>\n"));

  // Counts just outside 3 to 5 fail. Each round adds a name first, so six names follow the count 2
  // and seven follow 6, and neither count runs past the list. The message lacks the --help
  // sentence that a wrong number of command line arguments brings.
  for (const char* count : {"2", "6"}) {
    args[1] = count;
    args.push_back("extra");
    result = runProgram(checker, args);
    EXPECT_EQ(result.out, textOutput("FAIL " + usage + "\n")) << count << " names";
    EXPECT_TRUE(result.exitedWith(3));
  }
}

// No files are prepared for these rows, as the usage message is expected in place of one about a
// missing file.
struct CommandLine {
  std::vector<std::string> arguments;
  std::string console;
};

class CheckerCommandLine : public testing::TestWithParam<CommandLine> {};

TEST_P(CheckerCommandLine, WrongArgumentsFail) {
  RunResult result = runProgram(testProgramPath("core_checker"), GetParam().arguments);
  EXPECT_EQ(result.out, textOutput(GetParam().console));
  EXPECT_TRUE(result.exitedWith(3));
}

// Expected when the number of arguments is wrong (0, 2 or 6 in the table). With five arguments and
// a bad switch, the usage comes without the --help line.
const std::string withHelpSentence = "FAIL " + usage + "\nUse \"--help\" to get help information\n";

INSTANTIATE_TEST_SUITE_P(
    Arguments, CheckerCommandLine,
    testing::Values(CommandLine{{}, withHelpSentence}, CommandLine{{"in", "out"}, withHelpSentence},
                    CommandLine{{"in", "out", "ans", "rep", "-appes", "more"}, withHelpSentence},
                    CommandLine{{"in", "out", "ans", "rep", "-Appes"}, "FAIL " + usage + "\n"},
                    CommandLine{{"in", "out", "ans", "rep", "appes"}, "FAIL " + usage + "\n"}),
    testing_support::namedBy([](const CommandLine& c) { return c.arguments; }));

TEST(CheckerHelp, PrintsTheHelpWhateverFollows) {
  const std::string notes = "Latest features: \n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"--help", "a", "b", "c", "d", "e", "f"}}) {
    RunResult result = runProgram(testProgramPath("core_checker"), args);
    EXPECT_TRUE(result.exitedWith(0));
    const std::string out = fromTextOutput(result.out);
    // Converting to plain line ends and back must give the same bytes; a line ended in any other
    // way would not survive the round trip.
    EXPECT_EQ(textOutput(out), result.out) << "every line ends in the text line end";
    EXPECT_EQ(out.rfind("UMPIRA 0.6.4, ", 0), 0u) << out;
    const std::size_t title =
        out.find("\nChecker name: \"checker for 3 tokens\"\n\nLatest features: \n");
    ASSERT_NE(title, std::string::npos) << out;
    // The title match begins with the line break that closes the banner, so it must be the first
    // break in the text.
    EXPECT_EQ(out.find('\n'), title) << "the banner is one line";

    // Twenty notes, each "*) " and a text, then the usage block.
    std::size_t at = out.find(notes) + notes.size();
    for (int note = 0; note < 20; ++note) {
      ASSERT_EQ(out.compare(at, 3, "*) "), 0) << "note " << note;
      const std::size_t end = out.find('\n', at);
      ASSERT_NE(end, std::string::npos);
      // The note must run past its three-character marker, so an empty one fails.
      EXPECT_GT(end, at + 3) << "note " << note << " has a text";
      at = end + 1;
    }
    // The whole remainder is compared, so a twenty-first note would fail here.
    EXPECT_EQ(out.substr(at),
              "\nProgram must be run with the following arguments: \n"
              "    <input-file> <output-file> <answer-file> [<report-file> [<-appes>]]\n\n");
  }
}

}  // namespace
