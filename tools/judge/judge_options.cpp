/*
 * Builds the options of judge_solutions in three steps. Defaults are set first, then a table ties
 * each option name to the field it fills and parses the command line over those defaults. Paths
 * that depend on other choices are filled in last, where an empty path means that none was given.
 */
#include "judge_options.h"

#include <thread>

#include "option_table.h"
#include "own_folder.h"
#include "problem_contract.h"
#include "text_words.h"

namespace fs = std::filesystem;

namespace {

// As many as prepare_package passes on.
constexpr unsigned kMostJudgeJobs = 9999;

const char kIntro[] =
    "Usage: judge_solutions [OPTION]...\n"
    "Runs every solution on every test of a prepared problem directory the way\n"
    "ejudge does, scores each with the valuer, prints the table of verdicts by\n"
    "test group, writes it with a chart into the directory (report.md and\n"
    "report.svg), and fails when a solution does not do what it is expected to.\n"
    "\n";
const char kOutro[] =
    "\n"
    "Exit status: 0 when every expectation held, 1 when one did not, 2 on an error.\n";

// Drops empty items, so "a,,b" and "a,b," both name a and b. A list of nothing but commas gives no
// names, which stands for all solutions.
std::vector<std::string> namesIn(const std::string& list) {
  std::vector<std::string> names;
  for (const std::string& item : commaItems(list))
    if (!item.empty()) names.push_back(item);
  return names;
}

}  // namespace

JudgeOptions parseJudgeOptions(int argc, char** argv) {
  JudgeOptions o;
  o.plan = QUELMAR_PLAN_FILE;
  o.expectations = QUELMAR_EXPECTATIONS_FILE;
  // hardware_concurrency may return 0 when the number of cores cannot be told; the maximum still
  // leaves one job.
  o.jobs = std::max(1u, std::thread::hardware_concurrency());
  // The lambdas registered below hold a reference to o, so the table must be parsed while this
  // call is still running.
  OptionTable table("judge_solutions", kIntro, kOutro, kJudgeError);
  table.value("--problem", "DIR", "the problem directory (default build/package/quelmar)",
              storeInto(o.problem));
  table.value("--plan", "FILE",
              "the test plan, which states the groups\n"
              "(default: package/tests.plan of the repository)",
              storeInto(o.plan));
  table.value("--expectations", "FILE",
              "what each solution is expected to do\n"
              "(default: package/expectations.txt of the repository)",
              storeInto(o.expectations));
  table.value("--bin", "DIR", "where the solutions are (default: this program's folder)",
              storeInto(o.bin));
  table.value("--valuer", "PATH", "the valuer (default: BIN/valuer)", storeInto(o.valuer));
  table.value("--solutions", "A,B,...", "judge only these solutions of the expectations file",
              [&o](const std::string& v) { o.solutions = namesIn(v); });
  table.number("--jobs", "N", "runs at once (default: the machine's cores)", o.jobs,
               kMostJudgeJobs);
  table.value("--cache", "DIR",
              "record every run in DIR, and take a run from there\n"
              "when the solution, the test, its answer and the\n"
              "limits are unchanged",
              storeInto(o.cache));
  table.flag("--force", "with --cache, make every run again", [&o] { o.force = true; });
  table.flag("--staged",
             "the problem directory is staged, to be installed\n"
             "elsewhere by the caller, who tells where the report is",
             [&o] { o.staged = true; });
  table.value("--measure", "FILE",
              "a measuring pass: print the time margins and write the\n"
              "suggested time limit (ms) to FILE; no report is written\n"
              "and broken expectations do not count; exit status 1\n"
              "when no limit separates the solutions",
              storeInto(o.measure));
  table.parse(argc, argv);
  // The order matters: the valuer's default is built from bin, so bin needs its final value first.
  // With --bin out and no --valuer, the valuer is out/valuer.
  if (o.bin.empty()) o.bin = ownFolder(argv[0]);
  if (o.valuer.empty()) o.valuer = o.bin / "valuer";
  return o;
}
