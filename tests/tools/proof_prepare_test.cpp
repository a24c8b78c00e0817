// The preparation proving its tests: the extra, unscored plan of the package
// prepares on its own, with its record and reports.
#include <gtest/gtest.h>

#include "proof_record.h"
#include "run_program.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

TEST(ExtraPlan, PreparesWithoutTheValuerCheckOrAJudging) {
  TempDir work;
  const fs::path out = work / "quelmar-extra";
  // The extra plan prepared into `out`, with `more` options.
  auto prepareExtra = [&out](const std::vector<std::string>& more) {
    std::vector<std::string> args{
        "--source-dir", QUELMAR_SOURCE_DIR,
        "--bin-dir",    QUELMAR_BIN_DIR,
        "--plan",       std::string(QUELMAR_SOURCE_DIR) + "/package/extra.plan",
        "--out",        out.string()};
    args.insert(args.end(), more.begin(), more.end());
    return runProgram(programPath("prepare_package"), args);
  };
  const RunResult run = prepareExtra({"--jobs", "4"});
  ASSERT_TRUE(run.exitedWith(0)) << run.out << run.err;
  EXPECT_EQ(run.out.find("valuer's table"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("running every solution"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(out / "tests" / "002.ans"));
  const auto record = loadProofRecord(out);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->coverage.size(), 2u);
  EXPECT_EQ(record->validator.failures(), 0u);
  EXPECT_NE(readFile(out / "report.md").find("## The validator on bad files"), std::string::npos);
  // The page of the proof alone: its sections and a card per test.
  const std::string html = readFile(out / "report.html");
  for (const char* part : {"<section id=\"validator\">", "<section id=\"coverage\">",
                           "<figure class=\"test\" id=\"test-2\">"})
    EXPECT_NE(html.find(part), std::string::npos) << part;
  EXPECT_EQ(html.find("<section id=\"solutions\">"), std::string::npos);

  // Nothing is judged, so there is nothing to measure a time limit on.
  const RunResult automatic = prepareExtra({"--time-limit", "auto"});
  EXPECT_TRUE(automatic.exitedWith(1)) << automatic.out << automatic.err;
  EXPECT_NE(automatic.err.find("--time-limit auto measures the solutions on the tests, which a "
                               "plan of unscored tests does not judge"),
            std::string::npos)
      << automatic.err;
  EXPECT_TRUE(fs::exists(out / "tests" / "002.ans"));
}

}  // namespace
