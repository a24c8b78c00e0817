#include "prepare_options.h"

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "ejudge_settings.h"
#include "text_scan.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "Usage: prepare_package [OPTION]...\n"
    "Prepares the ejudge problem directory of quelmar from the test plan: makes\n"
    "every test, validates it, answers it with sol_sweep, writes problem.cfg and\n"
    "the sources ejudge builds, then runs every solution on the tests.\n"
    "\n"
    "  --out DIR             the problem directory (default build/package/quelmar,\n"
    "                        or build/package/quelmar-old with --old, or\n"
    "                        build/package/quelmar-NAME for a plan NAME.plan of\n"
    "                        one's own); its name is the problem's internal_name\n"
    "                        in ejudge\n"
    "  --time-limit MS       time limit per test in milliseconds (default 1000)\n"
    "  --real-time-limit S   wall-clock limit per test in whole seconds (default:\n"
    "                        3 x the time limit, at least 2 s above it, rounded up)\n"
    "  --memory-limit SIZE   max_vm_size, e.g. 256M (default 256M)\n"
    "  --stack-limit SIZE    max_stack_size, e.g. 256M (default 256M)\n"
    "  --short-name NAME     the problem's short_name in the contest (default A)\n"
    "  --old                 prepare gen_old's older set (package/tests-old.plan,\n"
    "                        judged against package/expectations-old.txt)\n"
    "  --no-judge            skip running every solution on the prepared tests\n"
    "  --jobs N              programs run at once (default: the machine's cores)\n"
    "  --plan FILE           the test plan (default package/tests.plan); a plan\n"
    "                        that says \"unscored\" (package/extra.plan) holds extra\n"
    "                        tests, which are not checked against the valuer's\n"
    "                        table or judged\n"
    "  --no-valuer-check     accept a plan that does not match the valuer's table\n"
    "                        (a trial set; ejudge would not score it)\n"
    "  --wait                when another preparation is writing the same problem\n"
    "                        directory, wait for it to end (default: fail at once)\n"
    "  --source-dir DIR      the repository (default: the current folder)\n"
    "  --bin-dir DIR         the built programs (default SOURCE-DIR/build/bin)\n"
    "  --help                show this text\n";

[[noreturn]] void usageError(const std::string& message) {
  std::fprintf(stderr, "prepare: %s\nTry --help.\n", message.c_str());
  std::exit(2);
}

int positiveInt(const std::string& option, const std::string& text) {
  const int value = positiveNumber(text);
  if (value == 0) usageError(option + " needs a positive number, not " + text);
  return value;
}

std::string memorySize(const std::string& option, const std::string& text) {
  std::string_view number = text;
  if (!number.empty() && std::string_view("KMG").find(number.back()) != std::string_view::npos)
    number.remove_suffix(1);
  if (positiveNumber(number) == 0)
    usageError(option + " needs a size such as 256M (a number with K, M or G), not " + text);
  return text;
}

// ejudge's internal_name is the problem directory's own name.
std::string internalNameOf(const fs::path& outDir) {
  const std::string name = outDir.filename().string();
  if (!isInternalName(name))
    usageError("the problem directory " + outDir.string() + " is named \"" + name +
               "\", which ejudge refuses as internal_name (it must start with a letter and hold "
               "only letters, digits, '_', '.' and '-'); give --out a folder named so");
  return name;
}

}  // namespace

PrepareOptions parsePrepareOptions(int argc, char** argv) {
  PrepareOptions o;
  o.jobs = std::max(1u, std::thread::hardware_concurrency());
  fs::path plan, out, bin;
  int realTimeLimit = 0;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) usageError(a + " needs a value");
      return args[++i];
    };
    if (a == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (a == "--out") {
      out = value();
    } else if (a == "--time-limit") {
      o.timeLimitMillis = positiveInt(a, value());
    } else if (a == "--real-time-limit") {
      realTimeLimit = positiveInt(a, value());
    } else if (a == "--short-name") {
      o.shortName = value();
      if (!isShortName(o.shortName))
        usageError(a + " needs letters, digits, '_', '.' or '-', not \"" + o.shortName + "\"");
    } else if (a == "--memory-limit") {
      o.maxVmSize = memorySize(a, value());
    } else if (a == "--stack-limit") {
      o.maxStackSize = memorySize(a, value());
    } else if (a == "--old") {
      o.set = kOlderSet;
    } else if (a == "--no-judge") {
      o.judge = false;
    } else if (a == "--jobs") {
      o.jobs = positiveInt(a, value());
    } else if (a == "--plan") {
      plan = value();
    } else if (a == "--no-valuer-check") {
      o.valuerCheck = false;
    } else if (a == "--wait") {
      o.waitForLock = true;
    } else if (a == "--source-dir") {
      o.sourceDir = value();
    } else if (a == "--bin-dir") {
      bin = value();
    } else {
      usageError("unknown option " + a);
    }
  }
  // Absolute and without "." or a trailing "/", so messages name each file plainly.
  auto plain = [](const fs::path& p) {
    fs::path normal = fs::absolute(p).lexically_normal();
    return normal.filename().empty() ? normal.parent_path() : normal;
  };
  o.sourceDir = plain(o.sourceDir.empty() ? fs::current_path() : o.sourceDir);
  o.binDir = plain(bin.empty() ? o.sourceDir / "build" / "bin" : bin);
  o.planFile = plain(plan.empty() ? o.sourceDir / "package" / o.set.planFile : plan);
  // A plan of one's own gets a directory of its own unless one is named, so
  // that trying a plan never replaces the set's directory.
  const fs::path setPlan = plain(o.sourceDir / "package" / o.set.planFile);
  const std::string directoryName = o.planFile == setPlan
                                        ? o.set.directoryName
                                        : o.set.directoryName + "-" + o.planFile.stem().string();
  o.outDir = plain(out.empty() ? o.sourceDir / "build" / "package" / directoryName : out);
  o.internalName = internalNameOf(o.outDir);
  o.realTimeLimitSeconds =
      realTimeLimit ? realTimeLimit : defaultRealTimeLimitSeconds(o.timeLimitMillis);
  if (o.realTimeLimitSeconds * 1000LL < o.timeLimitMillis)
    usageError("--real-time-limit " + std::to_string(o.realTimeLimitSeconds) +
               " s is below the --time-limit of " + std::to_string(o.timeLimitMillis) + " ms");
  return o;
}
