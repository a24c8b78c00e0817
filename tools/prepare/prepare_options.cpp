/*
 * Turns the command line into a PrepareOptions in two stages. The handlers registered on the table
 * take one value at a time and store it, in the result or in a few locals. After table.parse has
 * run them, the values that depend on others are derived in order: source folder, programs and
 * plan, output directory, internal name, wall-clock limit. Conflicts between options are looked
 * for last, when all of them are known.
 */
#include "prepare_options.h"

#include <thread>

#include "ejudge_settings.h"
#include "number_text.h"
#include "option_table.h"
#include "problem_contract.h"

namespace fs = std::filesystem;

namespace {

const char kIntro[] =
    "Usage: prepare_package [OPTION]...\n"
    "Prepares the ejudge problem directory of quelmar from the test plan: makes\n"
    "every test, validates it, answers it with sol_sweep, writes problem.cfg and\n"
    "the sources ejudge builds, then runs every solution on the tests.\n"
    "\n";

// What a number may be at most where nothing else bounds it.
constexpr int kLargestSetting = 999999999;

// Parses the size only to check it and hands back the text, so the options keep 256M as typed
// rather than a byte count.
std::string memorySize(const std::string& option, const std::string& text) {
  if (!parseMemorySize(text))
    throw UsageError(option + " needs a size such as 256M (a number with K, M or G), not " + text);
  return text;
}

// ejudge's internal_name is the problem directory's own name.
std::string internalNameOf(const OptionTable& table, const fs::path& outDir) {
  // Needs outDir already put through plain: filename() of a path with a trailing slash is empty,
  // and the name would be refused.
  const std::string name = outDir.filename().string();
  if (!isInternalName(name))
    table.usageError("the problem directory " + outDir.string() + " is named \"" + name +
                     "\", which ejudge refuses as internal_name (it must start with a letter and "
                     "hold only letters, digits, '_', '.' and '-'); give --out a folder named so");
  return name;
}

}  // namespace

PrepareOptions parsePrepareOptions(int argc, char** argv) {
  PrepareOptions o;
  o.jobs = std::max(1u, std::thread::hardware_concurrency());
  fs::path plan, out, bin;
  int realTimeLimit = 0;
  // The handler it returns refers to the field of o itself, so it may outlive this call but needs
  // o to stay in place until table.parse is done.
  auto size = [](const char* option, std::string& target) {
    return [option, &target](const std::string& v) { target = memorySize(option, v); };
  };
  OptionTable table("prepare", kIntro, "", kPrepareUsage);
  table.value("--out", "DIR",
              "the problem directory (default build/package/quelmar,\n"
              "or build/package/quelmar-old with --old, or\n"
              "build/package/quelmar-NAME for a plan NAME.plan of\n"
              "one's own); its name is the problem's internal_name\n"
              "in ejudge",
              storeInto(out));
  table.value("--time-limit", "MS",
              "time limit per test in milliseconds (default 1000);\n"
              "auto: the limit the solutions' time margins suggest,\n"
              "found by one more run of them all at 1000 ms first",
              [&o](const std::string& v) {
                // auto leaves timeLimitMillis at its initial 1000, the limit of the measuring run;
                // a number replaces it and clears the flag.
                o.autoTimeLimit = v == "auto";
                if (!o.autoTimeLimit)
                  o.timeLimitMillis = static_cast<int>(
                      OptionTable::positiveNumberOf("--time-limit", v, kLargestSetting));
              });
  table.number("--real-time-limit", "S",
               "wall-clock limit per test in whole seconds (default:\n"
               "3 x the time limit, at least 2 s above it, rounded up)",
               realTimeLimit, kLargestSetting);
  table.value("--memory-limit", "SIZE", "max_vm_size, e.g. 256M (default 256M)",
              size("--memory-limit", o.maxVmSize));
  table.value("--stack-limit", "SIZE", "max_stack_size, e.g. 256M (default 256M)",
              size("--stack-limit", o.maxStackSize));
  table.value("--short-name", "NAME", "the problem's short_name in the contest (default A)",
              [&o](const std::string& v) {
                if (!isShortName(v))
                  throw UsageError("--short-name needs letters, digits, '_', '.' or '-', not \"" +
                                   v + "\"");
                o.shortName = v;
              });
  // Switches the default plan, the expectations and the directory name together. The defaults are
  // read from o.set only after parsing, so --plan or --out may stand before or after it.
  table.flag("--old",
             "prepare gen_old's older set (package/tests-old.plan,\n"
             "judged against package/expectations-old.txt)",
             [&o] { o.set = kOlderSet; });
  table.flag("--no-judge", "skip running every solution on the prepared tests",
             [&o] { o.judge = false; });
  table.number("--jobs", "N", "programs run at once (default: the machine's cores)", o.jobs,
               kMostJobs);
  table.value("--plan", "FILE",
              "the test plan (default package/tests.plan); a plan\n"
              "that says \"unscored\" (package/extra.plan) holds extra\n"
              "tests, which are not checked against the valuer's\n"
              "table or judged",
              storeInto(plan));
  table.flag("--no-valuer-check",
             "accept a plan that does not match the valuer's table\n"
             "(a trial set; ejudge would not score it)",
             [&o] { o.valuerCheck = false; });
  table.flag("--wait",
             "when another preparation is writing the same problem\n"
             "directory, wait for it to end (default: fail at once)",
             [&o] { o.waitForLock = true; });
  table.flag("--force",
             "redo every step, even those whose programs and\n"
             "inputs are unchanged since the last preparation",
             [&o] { o.force = true; });
  table.flag("--check-deterministic",
             "run every generator twice, in separate folders and\n"
             "never from the cache, and fail when a test differs",
             [&o] { o.checkDeterministic = true; });
  table.value("--source-dir", "DIR", "the repository (default: the current folder)",
              storeInto(o.sourceDir));
  table.value("--bin-dir", "DIR", "the built programs (default SOURCE-DIR/build/bin)",
              storeInto(bin));
  table.parse(argc, argv);

  // Absolute and without "." or a trailing "/", so messages name each file plainly.
  auto plain = [](const fs::path& p) {
    // In /repo, "." becomes "/repo/." and normalises to "/repo/", whose empty filename shows the
    // trailing slash; parent_path then gives "/repo". Normalising works on the text alone, so
    // symbolic links are not resolved.
    fs::path normal = fs::absolute(p).lexically_normal();
    return normal.filename().empty() ? normal.parent_path() : normal;
  };
  // Comes first because the defaults below are built on it. Relative paths given for the others
  // are taken from the current folder, not from sourceDir.
  o.sourceDir = plain(o.sourceDir.empty() ? fs::current_path() : o.sourceDir);
  o.binDir = plain(bin.empty() ? o.sourceDir / "build" / "bin" : bin);
  o.planFile = plain(plan.empty() ? o.sourceDir / "package" / o.set.planFile : plan);
  // A plan of one's own gets a directory of its own unless one is named, so
  // that trying a plan never replaces the set's directory.
  const fs::path setPlan = plain(o.sourceDir / "package" / o.set.planFile);
  // Both sides went through plain, so naming the set's own plan by a relative path still counts as
  // the default. With directoryName quelmar, trial.plan gives quelmar-trial.
  const std::string directoryName = o.planFile == setPlan
                                        ? o.set.directoryName
                                        : o.set.directoryName + "-" + o.planFile.stem().string();
  o.outDir = plain(out.empty() ? o.sourceDir / "build" / "package" / directoryName : out);
  o.internalName = internalNameOf(table, o.outDir);
  // Lets withSuggestedTimeLimit tell a limit the user fixed, which it must keep, from a derived
  // one, which it works out again.
  o.realTimeLimitGiven = realTimeLimit != 0;
  o.realTimeLimitSeconds =
      realTimeLimit ? realTimeLimit : defaultRealTimeLimitSeconds(o.timeLimitMillis);
  if (o.autoTimeLimit && !o.judge)
    table.usageError("--time-limit auto measures the solutions, which --no-judge leaves out");
  // With 2500 ms, 2 s is refused and 3 s accepted. LL keeps the product from overflowing an int,
  // as the largest setting times 1000 would. With auto the final limit is unknown here, so
  // withSuggestedTimeLimit makes this comparison later.
  if (!o.autoTimeLimit && o.realTimeLimitSeconds * 1000LL < o.timeLimitMillis)
    table.usageError("--real-time-limit " + std::to_string(o.realTimeLimitSeconds) +
                     " s is below the --time-limit of " + std::to_string(o.timeLimitMillis) +
                     " ms");
  return o;
}
