// Runs the preparation on small plans and checks the problem directory the way
// ejudge uses it: its sources built with ejudge's own command, the tests
// admitted by that validator, the answers remade by that solution, the valuer
// scoring results in ejudge's format; and that a broken plan fails cleanly.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <regex>
#include <sstream>

#include "background_program.h"
#include "run_program.h"
#include "standins/thread_limit.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// The four-segment example test, byte for byte, and sol_sweep's verdicts on it.
const char kSample[] = "4\r\n5 6\r\n4 7\r\n5 8\r\n5 9\r\n4 0 4 0\r\n2 0 4 0\r\n";
const char kSampleVerdicts[] = "WA\nOK\nOK\nOK\n";

std::string samplePath() {
  return std::string(QUELMAR_SOURCE_DIR) + "/package/sample.dat";
}

// A plan of 6 tests: the sample, then gen's group 1 from test 2.
std::string smallPlan() {
  return "tests 6\ngroup sample 1-1 all-or-nothing 0\ngroup small 2-6 per-test 100\nfile 1 " +
         samplePath() + "\ngen 2 1 0 0\n";
}

// The arguments of a preparation of this build, without the judging step
// unless `extra` holds "--judge" (which is taken out).
std::vector<std::string> prepareArguments(const fs::path& plan, const fs::path& out,
                                          std::vector<std::string> extra) {
  std::vector<std::string> args{"--source-dir", QUELMAR_SOURCE_DIR,
                                "--bin-dir",    QUELMAR_BIN_DIR,
                                "--plan",       plan.string(),
                                "--out",        out.string(),
                                "--jobs",       "4"};
  const auto judge = std::find(extra.begin(), extra.end(), "--judge");
  if (judge == extra.end())
    args.push_back("--no-judge");
  else
    extra.erase(judge);
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

RunResult prepare(const fs::path& plan, const fs::path& out, std::vector<std::string> extra = {},
                  const RunOptions& options = {}) {
  return runProgram(programPath("prepare_package"), prepareArguments(plan, out, extra), options);
}

RunResult prepareSmall(const fs::path& work, const fs::path& out,
                       std::vector<std::string> extra = {"--no-valuer-check"}) {
  writeFile(work / "small.plan", smallPlan());
  return prepare(work / "small.plan", out, extra);
}

// Every file under `dir`, by its path relative to `dir`.
std::map<std::string, std::string> filesUnder(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = readFile(e.path());
  return files;
}

// The names in `dir`, but for the cache the preparations of a directory keep
// beside it (DIR.cache), which the cache's own tests look into.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() != ".cache") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs a program in `dir`, with `input` on its standard input.
RunOptions inFolder(const fs::path& dir, std::string input = "") {
  RunOptions options;
  options.workDir = dir;
  options.stdinBytes = std::move(input);
  return options;
}

std::string findTool(const std::string& name) {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/"})
    if (fs::exists(dir + name)) return dir + name;
  return "";
}

// The "key = value" lines of an ejudge configuration from `first` on, in order;
// comments and blank lines left out.
std::vector<std::pair<std::string, std::string>> configKeys(const std::string& text,
                                                            size_t first = 0) {
  std::vector<std::pair<std::string, std::string>> keys;
  std::istringstream lines(text.substr(first));
  const std::regex keyLine("([a-z_]+) = (.*)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (line.empty() || line[0] == '#' || line[0] == '[') continue;
    if (std::regex_match(line, match, keyLine))
      keys.emplace_back(match[1], match[2]);
    else
      keys.emplace_back("not a key line: " + line, "");
  }
  return keys;
}

// The keys ejudge's problem parser knows among those the package writes, with
// the form of their values. A key it does not know fails the whole parse.
const std::map<std::string, std::string>& knownProblemKeys() {
  static const std::string text = "\"[^\"\\\\]*\"", number = "0|[1-9][0-9]*",
                           size = "[1-9][0-9]*[KMG]?", flag = "[01]";
  static const std::map<std::string, std::string> keys = {
      {"short_name", text},        {"internal_name", text},
      {"use_stdin", flag},         {"use_stdout", flag},
      {"input_file", text},        {"output_file", text},
      {"binary_input", flag},      {"test_pat", text},
      {"use_corr", flag},          {"corr_pat", text},
      {"standard_checker", text},  {"valuer_cmd", text},
      {"test_checker_cmd", text},  {"solution_cmd", text},
      {"full_score", number},      {"time_limit_millis", number},
      {"real_time_limit", number}, {"max_vm_size", size},
      {"max_stack_size", size}};
  return keys;
}

// One problem directory prepared from the small plan, shared by the tests below.
class PreparedDirectory : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    work_ = new TempDir;
    // What a killed run would have left beside the directory.
    fs::create_directories(out().parent_path() / "quelmar.tmp-Xq3rT9");
    writeFile(out().parent_path() / "quelmar.tmp-Xq3rT9" / "001.dat", "half");
    run_ = new RunResult(prepareSmall(work_->path(), out()));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete work_;
  }
  static fs::path out() { return work_->path() / "package" / "quelmar"; }
  void SetUp() override { ASSERT_TRUE(run_->exitedWith(0)) << run_->out << run_->err; }

  static TempDir* work_;
  static RunResult* run_;
};
TempDir* PreparedDirectory::work_ = nullptr;
RunResult* PreparedDirectory::run_ = nullptr;

TEST_F(PreparedDirectory, HoldsProblemConfigTestsAndSourcesInEjudgeLayout) {
  EXPECT_EQ(readFile(out() / "problem.cfg"),
            "[problem]\n"
            "short_name = \"A\"\n"
            "internal_name = \"quelmar\"\n"
            "use_stdin = 0\n"
            "use_stdout = 0\n"
            "input_file = \"quelmar.in\"\n"
            "output_file = \"quelmar.out\"\n"
            "binary_input = 1\n"
            "test_pat = \"%03d.dat\"\n"
            "use_corr = 1\n"
            "corr_pat = \"%03d.ans\"\n"
            "standard_checker = \"cmp_file\"\n"
            "valuer_cmd = \"valuer\"\n"
            "test_checker_cmd = \"validator\"\n"
            "solution_cmd = \"solution\"\n"
            "full_score = 100\n"
            "time_limit_millis = 1000\n"
            "real_time_limit = 3\n"
            "max_vm_size = 256M\n"
            "max_stack_size = 256M\n");
  std::vector<std::string> expectedTests;
  for (int t = 1; t <= 6; ++t) {
    char name[8];
    std::snprintf(name, sizeof name, "%03d", t);
    expectedTests.push_back(name + std::string(".ans"));
    expectedTests.push_back(name + std::string(".dat"));
  }
  std::sort(expectedTests.begin(), expectedTests.end());
  EXPECT_EQ(namesIn(out() / "tests"), expectedTests);
  for (const char* file : {"valuer.cpp", "validator.cpp", "solution.cpp", "Makefile", "serve.cfg"})
    EXPECT_TRUE(fs::is_regular_file(out() / file)) << file;
  // Nothing is beside the directory: the staging folder became it, and a
  // killed run's leftover is gone.
  EXPECT_EQ(namesIn(out().parent_path()), std::vector<std::string>{"quelmar"});
}

TEST_F(PreparedDirectory, SampleIsTestOneWithTheSweepVerdicts) {
  EXPECT_EQ(readFile(out() / "tests" / "001.dat"), kSample);
  EXPECT_EQ(readFile(out() / "tests" / "001.ans"), kSampleVerdicts);
}

TEST_F(PreparedDirectory, GeneratedTestsAreGensFilesUnderThreeDigitNames) {
  TempDir gen;
  ASSERT_TRUE(
      runProgram(programPath("gen"), {"2", "1", "0", "0"}, inFolder(gen.path())).exitedWith(0));
  for (int t = 2; t <= 6; ++t)
    EXPECT_EQ(readFile(out() / "tests" / ("00" + std::to_string(t) + ".dat")),
              readFile(gen / std::to_string(t)))
        << "test " << t;
}

TEST_F(PreparedDirectory, ReportsStepsAndSummaryAsPlainLinesWhenNotOnATerminal) {
  EXPECT_EQ(run_->out.find('\r'), std::string::npos);
  const std::string where = out().string();
  for (const std::string& expected : std::vector<std::string>{
           "making, validating and answering the tests: all 6 tests made, admitted and answered",
           "sample   1       1      4", "small    2-6     5      10-100", where,
           "sol_sweep on the 6 tests"})
    EXPECT_NE(run_->out.find(expected), std::string::npos) << expected << "\n" << run_->out;
}

TEST_F(PreparedDirectory, ExportedSourcesBuildWithEjudgesCommandAndDoTheirJobs) {
  const std::string compiler = findTool("g++");
  ASSERT_FALSE(compiler.empty()) << "no g++";
  TempDir copy;
  fs::copy(out(), copy.path(), fs::copy_options::recursive);
  std::vector<std::future<RunResult>> builds;
  for (std::string name : {"valuer", "validator", "solution"})
    builds.push_back(std::async(std::launch::async, [&, name] {
      return runProgram(compiler, {"-DEJUDGE", "-Wall", "-g", "-O2", name + ".cpp", "-o", name},
                        inFolder(copy.path()));
    }));
  for (auto& build : builds) {
    const RunResult built = build.get();
    ASSERT_TRUE(built.exitedWith(0)) << built.err;
    EXPECT_EQ(built.out + built.err, "") << "warnings";
  }

  for (int t = 1; t <= 6; ++t) {
    const fs::path test = copy / ("tests/00" + std::to_string(t) + ".dat");
    const RunResult validated =
        runProgram((copy / "validator").string(), {}, inFolder(copy.path(), readFile(test)));
    EXPECT_TRUE(validated.exitedWith(0)) << "test " << t << ": " << validated.out;
    EXPECT_EQ(validated.out, "");

    TempDir run;
    fs::copy_file(test, run / "quelmar.in");
    ASSERT_TRUE(runProgram((copy / "solution").string(), {}, inFolder(run.path())).exitedWith(0));
    EXPECT_EQ(readFile(run / "quelmar.out"),
              readFile(copy / ("tests/00" + std::to_string(t) + ".ans")))
        << "test " << t;
  }

  // Results as ejudge writes them: the count, then "status score time" per test.
  auto results = [](int count, int failed) {
    std::string text = std::to_string(count) + "\n";
    for (int t = 1; t <= count; ++t) text += (t == failed ? "5 0 15\n" : "0 0 15\n");
    return text;
  };
  const struct {
    std::string input;
    std::string score;
  } cases[] = {{results(35, 0), "100"},
               {results(35, 5), "30"},
               {results(35, 1), "100"},
               {results(6, 0), "0"}};
  for (const auto& c : cases) {
    const RunResult scored =
        runProgram((copy / "valuer").string(), {}, inFolder(copy.path(), c.input));
    EXPECT_TRUE(scored.exitedWith(0));
    EXPECT_EQ(scored.out, c.score) << c.input;
  }
}

// What ejudge's import and settings check require of problem.cfg.
TEST_F(PreparedDirectory, ProblemConfigIsWhatEjudgeAccepts) {
  const std::string cfg = readFile(out() / "problem.cfg");
  ASSERT_EQ(cfg.substr(0, cfg.find('\n') + 1), "[problem]\n");
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : configKeys(cfg)) {
    const auto known = knownProblemKeys().find(key);
    ASSERT_NE(known, knownProblemKeys().end()) << "a key ejudge does not know: " << key;
    EXPECT_TRUE(std::regex_match(value, std::regex(known->second))) << key << " = " << value;
    EXPECT_TRUE(values.emplace(key, value).second) << key << " twice";
  }
  const struct {
    const char* key;
    std::string value;
    const char* why;
  } rules[] = {
      {"short_name", "\"A\"", "the import refuses a problem without one"},
      {"internal_name", "\"" + out().filename().string() + "\"", "the folder's own name"},
      {"binary_input", "1", "keeps the settings check from rewriting the tests' CR LF"},
      {"real_time_limit", "3", "max(3 x 1000 ms, 1000 ms + 2 s), in whole seconds"},
  };
  for (const auto& rule : rules) EXPECT_EQ(values[rule.key], rule.value) << rule.why;
}

// The contest's side: the global keys and the problem's section, whose keys
// are problem.cfg's; the keys that must stay off are named in comments only.
TEST_F(PreparedDirectory, ServeConfigFragmentHoldsTheContestKeysAndTheProblemSection) {
  const std::string serve = readFile(out() / "serve.cfg");
  const size_t section = serve.find("\n[problem]\n");
  ASSERT_NE(section, std::string::npos) << serve;
  using Keys = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(configKeys(serve.substr(0, section)),
            (Keys{{"score_system", "\"kirov\""}, {"advanced_layout", "1"}}));
  Keys problem{{"id", "1"}};
  for (const auto& key : configKeys(readFile(out() / "problem.cfg"))) problem.push_back(key);
  EXPECT_EQ(configKeys(serve, section + 1), problem);
  for (const char* off : {"separate_user_score", "valuer_sets_marked", "enable_group_merge",
                          "interactive_valuer", "enable_checker_token", "enable_user_input"})
    EXPECT_NE(serve.find("#   " + std::string(off)), std::string::npos) << off;
}

// ejudge regenerates only the block between the marker lines, so the footer
// after it reaches ejudge's build too. A compiler that defaults to C++14
// (GCC 10 and older) builds the programs through it.
TEST_F(PreparedDirectory, ShippedMakefileBuildsTheProgramsWhereTheCompilerDefaultsToCpp14) {
  const std::string makefile = readFile(out() / "Makefile");
  const std::string begin = "\n### BEGIN ejudge auto-generated makefile ###\n",
                    end = "\n### END ejudge auto-generated makefile ###\n";
  const size_t blockEnd = makefile.find(end);
  ASSERT_NE(blockEnd, std::string::npos);
  EXPECT_LT(makefile.find(begin), blockEnd);
  EXPECT_EQ(makefile.find(begin, makefile.find(begin) + 1), std::string::npos);
  const std::string footer = makefile.substr(blockEnd + end.size());
  EXPECT_EQ(footer.find("FLAGS ="), std::string::npos) << "the footer adds to the flags";
  for (const char* line :
       {"\nCXXFLAGS += -std=gnu++17\n", "\nCXXLIBCHECKERFLAGS += -std=gnu++17\n"})
    EXPECT_NE(footer.find(line), std::string::npos) << line;

  const std::string make = findTool("make"), compiler = findTool("g++");
  ASSERT_FALSE(make.empty() || compiler.empty()) << "no make or g++";
  TempDir copy;
  fs::copy(out(), copy.path(), fs::copy_options::recursive);
  const RunResult built =
      runProgram(make, {"all", "CXX=" + compiler + " -std=gnu++14"}, inFolder(copy.path()));
  ASSERT_TRUE(built.exitedWith(0)) << built.out << built.err;
  for (const char* program : {"solution", "valuer", "validator"})
    EXPECT_TRUE(fs::is_regular_file(copy / program)) << program;
  // The validator admits every test as shipped.
  const RunResult checked = runProgram(make, {"check_tests"}, inFolder(copy.path()));
  EXPECT_TRUE(checked.exitedWith(0)) << checked.out << checked.err;
}

TEST_F(PreparedDirectory, EachSourceStopsAtOneClearErrorWhenCompiledAsCpp14) {
  const std::string compiler = findTool("g++");
  ASSERT_FALSE(compiler.empty()) << "no g++";
  std::vector<std::future<RunResult>> builds;
  for (std::string name : {"valuer.cpp", "validator.cpp", "solution.cpp"})
    builds.push_back(std::async(std::launch::async, [&, name] {
      return runProgram(compiler,
                        {"-std=gnu++14", "-DEJUDGE", "-Wall", "-O2", "-fsyntax-only", name},
                        inFolder(out()));
    }));
  for (auto& build : builds) {
    const RunResult built = build.get();
    EXPECT_FALSE(built.exitedWith(0));
    EXPECT_NE(built.err.find("#error \"this program needs C++17: compile it with -std=gnu++17"),
              std::string::npos)
        << built.err;
    size_t errors = 0;
    for (size_t at = 0; (at = built.err.find("error:", at)) != std::string::npos; ++at) ++errors;
    EXPECT_EQ(errors, 1u) << built.err;
  }
}

TEST_F(PreparedDirectory, RerunGivesByteIdenticalFilesInPlaceOfTheOldDirectory) {
  const auto before = filesUnder(out());
  const RunResult again = prepareSmall(work_->path(), out());
  ASSERT_TRUE(again.exitedWith(0)) << again.err;
  EXPECT_EQ(filesUnder(out()), before);
  EXPECT_EQ(namesIn(out().parent_path()), std::vector<std::string>{"quelmar"});
}

// The options, and the name of the folder as internal_name.
TEST(PrepareSettings, LimitsAndNamesGoIntoProblemConfig) {
  const struct {
    std::vector<std::string> options;
    std::vector<std::string> lines;
  } cases[] = {
      {{"--time-limit", "2500", "--memory-limit", "512M", "--stack-limit", "64M"},
       {"time_limit_millis = 2500", "real_time_limit = 8", "max_vm_size = 512M",
        "max_stack_size = 64M"}},
      {{"--time-limit", "400"}, {"time_limit_millis = 400", "real_time_limit = 3"}},
      {{"--time-limit", "2000", "--real-time-limit", "2", "--short-name", "Q2"},
       {"real_time_limit = 2", "short_name = \"Q2\"", "internal_name = \"q.set_2-b\""}},
  };
  for (const auto& c : cases) {
    TempDir work;
    std::vector<std::string> options{"--no-valuer-check"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    const RunResult run = prepareSmall(work.path(), work / "q.set_2-b", options);
    ASSERT_TRUE(run.exitedWith(0)) << run.err;
    const std::string cfg = readFile(work / "q.set_2-b" / "problem.cfg");
    for (const std::string& line : c.lines)
      EXPECT_NE(cfg.find("\n" + line + "\n"), std::string::npos) << line << "\n" << cfg;
  }
}

TEST(PrepareSettings, BadOptionsAreRefusedWithStatusTwo) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--time-limit", "0"},
                                        {"--time-limit", "fast"},
                                        {"--time-limit", "auto", "--no-judge"},
                                        {"--memory-limit", "lots"},
                                        {"--jobs"},
                                        {"--colour"},
                                        {"--real-time-limit", "2", "--time-limit", "2001"},
                                        {"--short-name", "A\"B"},
                                        {"--short-name", ""},
                                        {"--out", "/tmp/2quelmar"},
                                        {"--out", "/tmp/quel mar"}}) {
    const RunResult run = runProgram(programPath("prepare_package"), args);
    EXPECT_TRUE(run.exitedWith(2)) << args[0];
    for (const std::string& named : {args.front(), args.back()})
      EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
  }
  EXPECT_TRUE(runProgram(programPath("prepare_package"), {"--help"}).exitedWith(0));
}

// A folder of the built programs in which some are shell scripts (given by
// name), standing in for a program that misbehaves; a script may run the real
// program as "$REAL".
fs::path binWith(const fs::path& dir, const std::map<std::string, std::string>& scripts) {
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  for (const char* program : {"gen", "validator", "valuer", "sol_sweep", "judge_solutions"}) {
    const auto script = scripts.find(program);
    if (script == scripts.end()) {
      fs::create_symlink(programPath(program), bin / program);
      continue;
    }
    writeFile(bin / program,
              "#!/bin/sh\nREAL=" + programPath(program) + "\n" + script->second + "\n");
    fs::permissions(bin / program, fs::perms::owner_all);
  }
  return bin;
}

// A broken plan stops the preparation with its message and leaves the
// directory that was there before as it was, with nothing beside it.
TEST(BrokenPlan, FailsWithItsMessageAndKeepsThePreviousDirectory) {
  std::string sampleText = kSample;
  const std::string lfLineEnds = "4\n5 6\n4 7\n5 8\n5 9\n4 0 4 0\n2 0 4 0\n";
  std::string wrongReference = kSample;
  wrongReference.replace(wrongReference.rfind("2 0 4 0"), 7, "4 0 4 0");
  const std::string sample = samplePath();
  const std::string plan = smallPlan();
  const struct {
    const char* what;
    std::string plan;
    std::string message;
    std::string solution = "";  // a stand-in script for sol_sweep, or the real one
  } cases[] = {
      {"gap", "tests 7\nfile 1 " + sample + "\ngen 2 1 0 0\n",
       "no line of the plan yields test 7 (ejudge would end the set at test 6)"},
      {"gap inside", "tests 11\nfile 1 " + sample + "\ngen 7 1 0 0\n",
       "no line of the plan yields tests 2-6"},
      {"overlap", "tests 9\nfile 1 " + sample + "\ngen 2 1 0 0\ngen 5 1 0 0\n",
       "test 5 comes twice: from line 3 (gen 2 1 0 0) and from line 4 (gen 5 1 0 0)"},
      {"beyond the total", "tests 5\nfile 1 " + sample + "\ngen 2 1 0 0\n",
       "line 3 (gen 2 1 0 0) yields test 6, beyond the 5 tests the plan declares"},
      {"too many tests", "tests 999999999\nfile 1 " + sample + "\n",
       "broken.plan:1: a tests line is \"tests N\" with N from 1 to 9999"},
      {"rejected test", "tests 6\nfile 1 bad.dat\ngen 2 1 0 0\n",
       "test 1 is rejected by the validator: FAIL Expected EOLN (stdin)"},
      {"wrong jury answer", "tests 6\nfile 1 wrong.dat\ngen 2 1 0 0\n",
       "test 1: the jury's answer for segment 1 is wrong (sol_sweep: \"#0 is wrong!\")"},
      {"missing generator", "tests 6\nfile 1 " + sample + "\ngenerate 2 1 0 0\n", "generate"},
      {"group with a gap before it",
       "tests 6\ngroup a 1-1 all-or-nothing 0\ngroup b 3-6 per-test 9\nfile 1 " + sample +
           "\ngen 2 1 0 0\n",
       "broken.plan:3: group b should start at test 2"},
      {"group without its kind and score",
       "tests 6\ngroup a 1-6\nfile 1 " + sample + "\ngen 2 1 0 0\n",
       "broken.plan:2: a group line is \"group NAME FIRST-LAST KIND SCORE\""},
      {"group of an unknown kind",
       "tests 6\ngroup a 1-6 each 100\nfile 1 " + sample + "\ngen 2 1 0 0\n",
       "broken.plan:2: a group line is"},
      {"group stated twice",
       "tests 6\ngroup a 1-1 per-test 9\ngroup a 2-6 per-test 9\nfile 1 " + sample +
           "\ngen 2 1 0 0\n",
       "broken.plan:3: group a is stated twice"},
      // Answers that did not reach the disk whole, though the solution ended well.
      {"empty answer", plan, "test 1 has 4 segments, but sol_sweep's answer holds 0 verdict lines",
       ": > quelmar.out"},
      {"answer a line short", plan,
       "test 1 has 4 segments, but sol_sweep's answer holds 3 verdict lines",
       "\"$REAL\" && sed -i '$d' quelmar.out"},
      {"answer cut inside a line", plan,
       "test 1: line 4 of sol_sweep's answer is not a verdict line (\"O\")",
       "\"$REAL\" && truncate -s -2 quelmar.out"},
      {"line that is no verdict", plan,
       "test 1: line 2 of sol_sweep's answer is not a verdict line (\"MAYBE\")",
       "\"$REAL\" && sed -i '2s/.*/MAYBE/' quelmar.out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir work;
    writeFile(work / "bad.dat", lfLineEnds);
    writeFile(work / "wrong.dat", wrongReference);
    writeFile(work / "broken.plan", c.plan);
    const fs::path out = work / "package" / "quelmar";
    fs::create_directories(out);
    writeFile(out / "kept", "the previous directory");
    std::vector<std::string> extra{"--no-valuer-check"};
    if (!c.solution.empty())
      extra.insert(extra.end(),
                   {"--bin-dir", binWith(work.path(), {{"sol_sweep", c.solution}}).string()});

    const RunResult run = prepare(work / "broken.plan", out, extra);
    EXPECT_TRUE(run.exitedWith(1));
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(filesUnder(out),
              (std::map<std::string, std::string>{{"kept", "the previous directory"}}));
    EXPECT_EQ(namesIn(work / "package"), std::vector<std::string>{"quelmar"});
  }
}

TEST(BrokenPlan, PlanThatTheValuersTableDoesNotScoreIsRefused) {
  TempDir work;
  const RunResult run = prepareSmall(work.path(), work / "package" / "quelmar", {});
  EXPECT_TRUE(run.exitedWith(1));
  // Six tests passed leave group 2 (tests 2-11) incomplete: the valuer gives 0.
  EXPECT_NE(run.err.find("with all 6 tests passed the valuer gives 0, not 100"), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(work / "package" / "quelmar"));
}

}  // namespace

// The sources ejudge builds are gathered from a repository laid out like this
// one; each case puts the three programs' files there and prepares a one-test set.
TEST(SourceExport, FollowsQuotedIncludesAndRefusesWhatEjudgeCouldNotBuild) {
  using Files = std::map<std::string, std::string>;
  const Files programs = {{"valuer/valuer.cpp", "#include \"groups.h\"\n"},
                          {"valuer/groups.h", "#include <cstdio>\n#include \"common.h\"\n"},
                          {"umpira/common.h", "  #  include \"model.h\" // indented\n"},
                          {"problem/model.h", "// nothing more\n"},
                          {"problem/unused.h", "// included by no one\n"},
                          {"validator/validator.cpp", "#include \"common.h\"\n"},
                          {"solutions/sol_sweep.cpp", "#include \"model.h\"\n"}};
  const struct {
    const char* what;
    Files changed;
    std::string message;  // empty: the export succeeds
  } cases[] = {
      {"transitive includes", {}, ""},
      {"missing header",
       {{"solutions/sol_sweep.cpp", "#include \"nowhere.h\"\n"}},
       "includes \"nowhere.h\", which is in none of the package's folders"},
      {"header by path",
       {{"solutions/sol_sweep.cpp", "#include \"../problem/model.h\"\n"}},
       "includes \"../problem/model.h\" by a path"},
      {"two headers of one name",
       {{"validator/validator.cpp", "#include \"groups.h\"\n"},
        {"validator/groups.h", "// not the valuer's\n"}},
       "two different files would be exported as groups.h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir repo;
    Files files = programs;
    for (const auto& [path, text] : c.changed) files[path] = text;
    for (const auto& [path, text] : files) {
      fs::create_directories((repo / path).parent_path());
      writeFile(repo / path, text);
    }
    fs::create_directories(repo / "package");
    for (const char* name : {"problem.cfg.in", "serve.cfg.in", "Makefile.in"})
      fs::copy_file(std::string(QUELMAR_SOURCE_DIR) + "/package/" + name, repo / "package" / name);
    writeFile(repo / "one.plan", "tests 1\nfile 1 " + samplePath() + "\n");
    const fs::path out = repo / "out";
    const RunResult run = runProgram(
        programPath("prepare_package"),
        {"--source-dir", repo.path().string(), "--bin-dir", QUELMAR_BIN_DIR, "--plan",
         (repo / "one.plan").string(), "--out", out.string(), "--no-judge", "--no-valuer-check"});
    if (c.message.empty()) {
      ASSERT_TRUE(run.exitedWith(0)) << run.err;
      EXPECT_EQ(namesIn(out), (std::vector<std::string>{
                                  "Makefile", "common.h", "groups.h", "model.h", "problem.cfg",
                                  "proof.txt", "report.html", "report.md", "serve.cfg",
                                  "solution.cpp", "tests", "validator.cpp", "valuer.cpp"}));
      EXPECT_EQ(readFile(out / "groups.h"), files["valuer/groups.h"]);
      // The program itself sits inside the language check, headers as they are.
      const std::string solution = readFile(out / "solution.cpp");
      EXPECT_EQ(solution.find("#if !defined(__cplusplus) || __cplusplus < 201703L\n"),
                solution.find('\n') + 1);
      EXPECT_NE(solution.find("#else\n" + files["solutions/sol_sweep.cpp"] + "#endif  // C++17\n"),
                std::string::npos)
          << solution;
    } else {
      EXPECT_TRUE(run.exitedWith(1));
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_FALSE(fs::exists(out));
    }
  }
}

namespace {

// The problem directory of the small plan prepared once into a folder, and
// what is there to compare with after a run that must leave it as it was.
class PreviousPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(work_ / "small.plan", smallPlan());
    const RunResult first = prepare(work_ / "small.plan", out_, {"--no-valuer-check"});
    ASSERT_TRUE(first.exitedWith(0)) << first.err;
    before_ = filesUnder(out_);
  }
  RunResult prepareAgain(std::vector<std::string> extra, const RunOptions& options = {}) {
    extra.push_back("--no-valuer-check");
    return prepare(work_ / "small.plan", out_, extra, options);
  }
  void expectUntouched() { EXPECT_EQ(filesUnder(out_), before_); }

  TempDir work_;
  const fs::path out_ = work_ / "package" / "quelmar";
  std::map<std::string, std::string> before_;
};

TEST_F(PreviousPackage, FailedJudgingKeepsTheJudgedDirectoryAsideAndInstallsNothing) {
  const std::string judge =
      "while [ \"$1\" != --problem ]; do shift; done\n"
      "echo 'judged' > \"$2/report.md\"\nexit 1";
  const fs::path bin = binWith(work_.path(), {{"judge_solutions", judge}});
  const RunResult run = prepareAgain({"--judge", "--bin-dir", bin.string()});
  EXPECT_TRUE(run.exitedWith(1));
  EXPECT_NE(
      run.err.find("the solutions did not behave as expected (judge_solutions ended with "
                   "exit status 1)\nthe judged problem directory is kept in " +
                   out_.string() + ".failed for inspection; " + out_.string() + " is as it was"),
      std::string::npos)
      << run.err;
  expectUntouched();
  EXPECT_EQ(readFile(out_.string() + ".failed/report.md"), "judged\n");
  EXPECT_EQ(readFile(out_.string() + ".failed/tests/001.ans"), kSampleVerdicts);
  EXPECT_EQ(namesIn(out_.parent_path()), (std::vector<std::string>{"quelmar", "quelmar.failed"}));

  // The next run that passes every step installs its directory and clears
  // away what the failed one kept.
  const RunResult passed =
      prepareAgain({"--judge", "--bin-dir",
                    binWith(work_ / "passing", {{"judge_solutions", "exit 0"}}).string()});
  EXPECT_TRUE(passed.exitedWith(0)) << passed.err;
  EXPECT_NE(passed.out.find("Report: " + out_.string() + "/report.md, " + out_.string() +
                            "/report.svg and " + out_.string() + "/report.html\n"),
            std::string::npos)
      << passed.out;
  EXPECT_EQ(namesIn(out_.parent_path()), std::vector<std::string>{"quelmar"});
}

TEST_F(PreviousPackage, AutomaticTimeLimitJudgesAtTheLimitTheMeasuringPassSuggests) {
  // The measuring pass (--measure FILE) suggests 300 ms; the judging proper
  // keeps the problem.cfg it is run on.
  const std::string judge =
      "while [ $# -gt 0 ]; do\n"
      "  case \"$1\" in --problem) dir=$2;; --measure) echo 300 > \"$2\"; exit 0;; esac\n"
      "  shift\n"
      "done\n"
      "cp \"$dir/problem.cfg\" \"$dir/report.md\"";
  const RunResult run =
      prepareAgain({"--judge", "--time-limit", "auto", "--bin-dir",
                    binWith(work_.path(), {{"judge_solutions", judge}}).string()});
  ASSERT_TRUE(run.exitedWith(0)) << run.err;
  EXPECT_NE(run.out.find("measuring every solution at 1000 ms for the time limit\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("time limit: 300 ms, as the margins suggest\n"), std::string::npos);
  const std::string judgedConfig = readFile(out_ / "report.md");
  EXPECT_NE(judgedConfig.find("time_limit_millis = 300\n"), std::string::npos) << judgedConfig;
  EXPECT_NE(judgedConfig.find("real_time_limit = 3\n"), std::string::npos) << judgedConfig;
  EXPECT_EQ(readFile(out_ / "problem.cfg"), judgedConfig);
  EXPECT_NE(readFile(out_ / "serve.cfg").find("time_limit_millis = 300"), std::string::npos);

  // No limit separates the solutions: nothing is installed.
  const RunResult none =
      prepareAgain({"--judge", "--time-limit", "auto", "--bin-dir",
                    binWith(work_ / "none", {{"judge_solutions", "exit 1"}}).string()});
  EXPECT_TRUE(none.exitedWith(1));
  EXPECT_NE(none.err.find("no time limit separates the solutions (see the margins above); give "
                          "one with --time-limit MS"),
            std::string::npos)
      << none.err;
  EXPECT_EQ(readFile(out_ / "problem.cfg"), judgedConfig);
}

// An exclusive lock on TARGET.lock, as a preparation holds it: with the
// holder's process number on a line.
class HeldLock {
 public:
  explicit HeldLock(const fs::path& target) : file_(target.string() + ".lock") {
    fd_ = open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const std::string pid = std::to_string(getpid()) + "\n";
    if (fd_ < 0 || flock(fd_, LOCK_EX) != 0 || write(fd_, pid.data(), pid.size()) < 0)
      throw std::runtime_error("cannot lock " + file_);
  }
  ~HeldLock() { release(); }
  void release() {
    if (fd_ < 0) return;
    unlink(file_.c_str());
    close(fd_);
    fd_ = -1;
  }
  // Whether a process waits for this lock (a "->" line of /proc/locks on its file).
  bool hasWaiter() const {
    struct stat held {};
    fstat(fd_, &held);
    const std::string inode = ":" + std::to_string(held.st_ino) + " ";
    std::istringstream locks(readFile("/proc/locks"));
    for (std::string line; std::getline(locks, line);)
      if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos)
        return true;
    return false;
  }

 private:
  std::string file_;
  int fd_ = -1;
};

TEST_F(PreviousPackage, SecondPreparationIntoTheSameFolderFailsAtOnceNamingIt) {
  HeldLock lock(out_);
  const RunResult run = prepareAgain({});
  EXPECT_TRUE(run.exitedWith(1));
  const std::string holder = " (process " + std::to_string(getpid()) + ")";
  EXPECT_NE(
      run.err.find("another preparation" + holder + " is writing " + out_.string() + " (it holds " +
                   out_.string() + ".lock); wait for it to end, or give --wait"),
      std::string::npos)
      << run.err;
  expectUntouched();
  EXPECT_EQ(namesIn(out_.parent_path()), (std::vector<std::string>{"quelmar", "quelmar.lock"}));
}

TEST_F(PreviousPackage, WithWaitTheSecondPreparationRunsOnceTheFirstHasEnded) {
  HeldLock lock(out_);
  auto second = std::async(std::launch::async, [&] { return prepareAgain({"--wait"}); });
  while (!lock.hasWaiter() &&
         second.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
  }
  lock.release();
  const RunResult run = second.get();
  EXPECT_TRUE(run.exitedWith(0)) << run.err;
  EXPECT_NE(run.out.find("waiting for another preparation (process " + std::to_string(getpid()) +
                         "), which is writing " + out_.string()),
            std::string::npos)
      << run.out;
  expectUntouched();  // the same plan makes the same bytes
  EXPECT_EQ(namesIn(out_.parent_path()), std::vector<std::string>{"quelmar"});
}

// Ctrl-C during the judging (here the judge sends it itself): the judge gets
// it too and is waited for, the previous package stays as it was, nothing is
// left beside it, and the preparation ends by the signal.
TEST_F(PreviousPackage, InterruptDuringTheJudgingKeepsThePreviousPackage) {
  const fs::path pidFile = work_ / "judge.pid";
  const fs::path bin = binWith(
      work_.path(),
      {{"judge_solutions", "echo $$ > " + pidFile.string() + "\nkill -INT $PPID\nexec sleep 600"}});
  BackgroundProgram preparation(
      programPath("prepare_package"),
      prepareArguments(work_ / "small.plan", out_,
                       {"--judge", "--bin-dir", bin.string(), "--no-valuer-check"}),
      work_ / "out.txt", work_ / "err.txt");
  const int status = preparation.wait();
  const std::string err = readFile(work_ / "err.txt");
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status << err;
  EXPECT_NE(err.find("prepare_package: interrupted: every run ended and its scratch folders "
                     "removed\n"),
            std::string::npos)
      << err;
  expectUntouched();
  EXPECT_EQ(namesIn(out_.parent_path()), std::vector<std::string>{"quelmar"});
  const pid_t judge = static_cast<pid_t>(std::stol(readFile(pidFile)));
  EXPECT_TRUE(comesTrue([&] { return kill(judge, 0) != 0; }));
}

TEST_F(PreviousPackage, LockFileOfAKilledRunIsTakenOver) {
  writeFile(out_.string() + ".lock", "4194304\n");  // held by no one
  const RunResult run = prepareAgain({});
  EXPECT_TRUE(run.exitedWith(0)) << run.err;
  EXPECT_EQ(namesIn(out_.parent_path()), std::vector<std::string>{"quelmar"});
}

// At the limit of a user's processes (ulimit -u) a thread cannot start: the
// preparation ends with its message and status 1, and leaves nothing behind.
TEST_F(PreviousPackage, ThreadThatCannotStartEndsThePreparationCleanly) {
  RunOptions options;
  options.environment = threadLimitEnvironment(1);
  const RunResult run = prepareAgain({}, options);  // on 4 threads
  EXPECT_TRUE(run.exitedWith(1)) << run.exitCode << " " << run.signal << "\n" << run.err;
  EXPECT_NE(run.err.find("prepare: error: cannot start a thread: Resource temporarily unavailable"),
            std::string::npos)
      << run.err;
  expectUntouched();
  EXPECT_EQ(namesIn(out_.parent_path()), std::vector<std::string>{"quelmar"});
}

}  // namespace

namespace {

// The line that says which steps were taken from the cache, or "" when none.
std::string reusedLine(const RunResult& run) {
  const size_t at = run.out.find("\nreused: ");
  if (at == std::string::npos) return "";
  return run.out.substr(at + 1, run.out.find('\n', at + 1) - at - 1);
}

std::string reused(const std::string& steps) {
  return "reused: " + steps + " (their times are the ones measured when they were made)";
}

// A plan of two generator runs of two generators (gen, and a copy of it
// that a case can change alone) after the sample, prepared again after each
// change: what the preparation takes from its cache is what did not change.
TEST(StepCache, RedoesJustTheStepsWhoseProgramsOrInputsChanged) {
  TempDir work;
  const fs::path bin = binWith(work.path(), {});
  const fs::path copy = bin / "gen_copy";
  auto writeCopy = [&](const std::string& extra) {
    writeFile(copy, "#!/bin/sh\n" + extra + "exec " + programPath("gen") + " \"$@\"\n");
    fs::permissions(copy, fs::perms::owner_all);
  };
  writeCopy("");
  const fs::path plan = work / "two.plan", out = work / "package" / "quelmar";
  auto writePlan = [&](const std::string& copyLine) {
    writeFile(plan, "tests 11\nfile 1 " + samplePath() + "\ngen 2 1 0 0\n" + copyLine + "\n");
  };
  writePlan("gen_copy 7 1 0 0");
  const fs::path keptFiles = out.string() + ".cache/prepare/files";

  const struct {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> options;
    std::string reused;  // the line expected, "" for none
    bool sameFiles;      // the directory holds the bytes of the run before
  } cases[] = {
      {"the first run", [] {}, {}, "", true},
      {"nothing changed",
       [] {},
       {},
       reused("2 of 2 generator runs (10 tests), 11 of 11 validations, 11 of 11 answers, "
              "the proof of the tests"),
       true},
      // The same bytes, so the tests' own steps are taken.
      {"a generator's program changed",
       [&] { writeCopy("# another build\n"); },
       {},
       reused("1 of 2 generator runs (5 tests), 11 of 11 validations, 11 of 11 answers, "
              "the proof of the tests"),
       true},
      // Another seed: tests 7-11 are new.
      {"a plan line changed",
       [&] { writePlan("gen_copy 7 1 0 0 another"); },
       {},
       reused("1 of 2 generator runs (5 tests), 6 of 11 validations, 6 of 11 answers"),
       false},
      {"--force", [] {}, {"--force"}, "", true},
      // A kept file that does not hold what it was kept as is not used.
      {"the kept files damaged",
       [&] {
         for (const auto& e : fs::directory_iterator(keptFiles)) writeFile(e.path(), "damaged");
       },
       {},
       "reused: 11 of 11 validations, the proof of the tests",
       true},
  };
  std::map<std::string, std::string> before;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    std::vector<std::string> options{"--no-valuer-check", "--bin-dir", bin.string()};
    options.insert(options.end(), c.options.begin(), c.options.end());
    const RunResult run = prepare(plan, out, options);
    ASSERT_TRUE(run.exitedWith(0)) << run.err;
    EXPECT_EQ(reusedLine(run), c.reused) << run.out;
    const auto files = filesUnder(out);
    if (!before.empty()) {
      EXPECT_EQ(files == before, c.sameFiles);
    }
    before = files;
  }
  // The 10 generated tests and the 11 answers of this run, no more: what
  // the earlier runs kept and this one did not use is gone.
  size_t kept = 0;
  for (const auto& e : fs::directory_iterator(keptFiles)) kept += e.is_regular_file();
  EXPECT_EQ(kept, 21u);
}

// A stand-in for gen, which may change what gen wrote.
struct Standin {
  const char* what;
  std::string script;
  std::string message;  // "" when the check passes
};

TEST(DeterminismCheck, FailsNamingTheTestAGeneratorMakesDifferentlyTwice) {
  TempDir gen;
  ASSERT_TRUE(
      runProgram(programPath("gen"), {"2", "1", "0", "0"}, inFolder(gen.path())).exitedWith(0));
  const std::string size4 = std::to_string(fs::file_size(gen / "4"));
  // The two runs of the check are in two folders of one parent, where a
  // stand-in counts them; the first (and any run without the check) is gen's.
  const std::string count = "n=$(cat ../runs 2>/dev/null || echo 0); echo $((n + 1)) > ../runs\n";
  const Standin standins[] = {
      {"deterministic", "exec \"$REAL\" \"$@\"", ""},
      {"a byte more in test 4 on the second run",
       count + "\"$REAL\" \"$@\" || exit\nif [ $n = 1 ]; then echo >> 4; fi",
       "line 5 (gen 2 1 0 0) is not deterministic: test 4 differs between two runs from byte " +
           size4 + " on (" + size4 + " and " + std::to_string(std::stoul(size4) + 1) + " bytes)"},
      {"a test on the second run only",
       count + "\"$REAL\" \"$@\" || exit\nif [ $n = 1 ]; then echo > 7; fi",
       "line 5 (gen 2 1 0 0) is not deterministic: test 7 was made by one of two runs only"},
  };
  for (const Standin& s : standins) {
    SCOPED_TRACE(s.what);
    TempDir work;
    writeFile(work / "small.plan", smallPlan());
    const fs::path bin = binWith(work.path(), {{"gen", s.script}});
    const fs::path out = work / "package" / "quelmar";
    std::vector<std::string> options{"--no-valuer-check", "--bin-dir", bin.string()};
    // A run recorded in the cache is not what the check compares.
    ASSERT_TRUE(prepare(work / "small.plan", out, options).exitedWith(0));
    options.push_back("--check-deterministic");
    const RunResult run = prepare(work / "small.plan", out, options);
    if (s.message.empty()) {
      EXPECT_TRUE(run.exitedWith(0)) << run.err;
    } else {
      EXPECT_TRUE(run.exitedWith(1));
      EXPECT_NE(run.err.find(s.message), std::string::npos) << run.err;
    }
  }
}

}  // namespace
