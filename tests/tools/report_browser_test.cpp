// report.html in a real browser: a small plan prepared and judged, its page
// rendered by headless Chromium, which must parse every section, load
// nothing from outside, report nothing on its console, and draw a page
// that is more than a blank one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "run_program.h"

namespace {

using namespace testing_support;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Debian's Chromium on the PATH, or "" when it is not installed.
std::string chromiumPath() {
  std::istringstream dirs(environmentOr("PATH", "/usr/bin:/bin"));
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string path = dir + "/chromium";
    if (!dir.empty() && access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

// 400 segments, each inside the one before: too many to draw, so the page
// shows its distributions. Every other claimed answer says "none", wrongly.
std::string chainTest() {
  const int n = 400;
  std::string test = std::to_string(n) + "\r\n", claimed, reference;
  for (int k = 1; k <= n; ++k) {
    test += std::to_string(-1000 + k) + " " + std::to_string(1000 - k) + "\r\n";
    const std::string sep = k == 1 ? "" : " ";
    reference += sep + std::to_string(k - 1);
    claimed += sep + (k % 2 == 0 ? std::to_string(k - 1) : "0");
  }
  return test + claimed + "\r\n" + reference + "\r\n";
}

// The sample, gen's first group and the chain; a stand-in solution that
// writes nothing, so every run is WA, and the stand-in valuer.
class ReportInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    chromium_ = chromiumPath();
    if (chromium_.empty())
      GTEST_SKIP() << "Chromium is not installed (tools/install-deps --browser installs it), "
                      "so report.html is not rendered";
    writeFile(work_ / "chain.dat", chainTest());
    writeFile(work_ / "small.plan",
              "tests 7\ngroup sample 1-1 all-or-nothing 0\ngroup small 2-6 per-test 50\n"
              "group chain 7-7 all-or-nothing 50\nfile 1 " +
                  std::string(QUELMAR_SOURCE_DIR) + "/package/sample.dat\ngen 2 1 0 0\n" +
                  "file 7 chain.dat\n");
    writeFile(work_ / "expectations.txt",
              "alpha sample permit WA\nalpha small permit WA\nalpha chain permit WA\n"
              "alpha score 0\n");
    fs::create_directories(work_ / "bin");
    fs::create_symlink(testProgramPath("judge_standin_solution"), work_ / "bin" / "alpha");
  }

  fs::path prepareAndJudge() {
    const fs::path problem = work_ / "quelmar";
    const RunResult prepared =
        runProgram(programPath("prepare_package"),
                   {"--source-dir", QUELMAR_SOURCE_DIR, "--bin-dir", QUELMAR_BIN_DIR, "--plan",
                    (work_ / "small.plan").string(), "--out", problem.string(), "--no-judge",
                    "--no-valuer-check", "--jobs", "2"});
    EXPECT_TRUE(prepared.exitedWith(0)) << prepared.out << prepared.err;
    const RunResult judged =
        runProgram(programPath("judge_solutions"),
                   {"--problem", problem.string(), "--bin", (work_ / "bin").string(), "--valuer",
                    testProgramPath("judge_standin_valuer"), "--expectations",
                    (work_ / "expectations.txt").string(), "--plan",
                    (work_ / "small.plan").string(), "--jobs", "2"});
    EXPECT_TRUE(judged.exitedWith(0)) << judged.out << judged.err;
    return problem / "report.html";
  }

  // Chromium on `page` with `what` (--dump-dom, --screenshot=FILE); its own
  // profile, and its log (the page's console among it) on standard error.
  RunResult render(const fs::path& page, const std::string& what) {
    RunOptions options;
    options.timeoutSeconds = 240;  // a loaded machine starts a browser slowly
    return runProgram(chromium_,
                      {"--headless", "--no-sandbox", "--disable-gpu",
                       "--user-data-dir=" + (work_ / "profile").string(), "--enable-logging=stderr",
                       "--v=0", "--window-size=1200,1600", what, "file://" + page.string()},
                      options);
  }

  std::string chromium_;
  TempDir work_;
};

// The console lines of a Chromium log: a refused load, a script error, ...
std::string consoleLines(const std::string& log) {
  std::istringstream lines(log);
  std::string found;
  for (std::string line; std::getline(lines, line);)
    if (contains(line, ":CONSOLE")) found += line + "\n";
  return found;
}

// A PNG's width and height from its header, or 0 x 0 when it is none.
std::pair<unsigned, unsigned> pngSize(const std::string& png) {
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      png.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto word = [&](size_t at) {
    unsigned value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(png[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

TEST_F(ReportInBrowser, LoadsEverySectionWithoutErrorsAndDrawsThem) {
  const fs::path page = prepareAndJudge();
  ASSERT_TRUE(fs::exists(page));

  const RunResult dom = render(page, "--dump-dom");
  ASSERT_TRUE(dom.exitedWith(0)) << dom.err;
  EXPECT_EQ(consoleLines(dom.err), "");
  for (const char* part :
       {"<section id=\"solutions\">", "<section id=\"every-test\">", "<section id=\"time-chart\">",
        "<section id=\"runs\">", "<section id=\"validator\">", "<section id=\"coverage\">",
        "<section id=\"tests\">", "<td>alpha</td>", "<a href=\"#test-7\">7</a>",
        "<figure class=\"test\" id=\"test-7\">"})
    EXPECT_TRUE(contains(dom.out, part)) << part;
  // The sample drawn bar by bar, the chain as its distributions.
  const size_t test2 = dom.out.find("id=\"test-2\""), test7 = dom.out.find("id=\"test-7\"");
  ASSERT_NE(test2, std::string::npos);
  ASSERT_NE(test7, std::string::npos);
  const size_t test1 = dom.out.find("id=\"test-1\"");
  ASSERT_LT(test1, test2);
  const std::string sample = dom.out.substr(test1, test2 - test1);
  EXPECT_TRUE(contains(sample, "class=\"bar wrong\"")) << sample;
  EXPECT_TRUE(contains(dom.out.substr(test7), "class=\"bin\""));
  EXPECT_TRUE(contains(dom.out.substr(test7), "<dt>deepest nesting</dt><dd>400</dd>"));

  const fs::path shot = work_ / "report.png", blankShot = work_ / "blank.png";
  const RunResult drawn = render(page, "--screenshot=" + shot.string());
  ASSERT_TRUE(drawn.exitedWith(0)) << drawn.err;
  EXPECT_EQ(consoleLines(drawn.err), "");
  writeFile(work_ / "blank.html", "<!DOCTYPE html>\n<title>blank</title>\n");
  ASSERT_TRUE(render(work_ / "blank.html", "--screenshot=" + blankShot.string()).exitedWith(0));
  const std::string png = readFile(shot), blank = readFile(blankShot);
  EXPECT_EQ(pngSize(png), std::make_pair(1200u, 1600u));
  EXPECT_EQ(pngSize(blank), std::make_pair(1200u, 1600u));
  // A page of one colour compresses to almost nothing; tables, text and
  // pictures do not.
  EXPECT_GT(png.size(), 5 * blank.size()) << png.size() << " bytes against " << blank.size();
}

}  // namespace
