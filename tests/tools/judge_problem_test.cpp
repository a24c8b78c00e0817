// Reading the problem directory: ejudge's memory sizes in problem.cfg, and
// the output limit.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "problem_directory.h"
#include "run_program.h"

namespace {

TEST(JudgeProblemDirectory, ReadsEjudgeMemorySizes) {
  const struct {
    std::string text;
    std::optional<long> bytes;
  } cases[] = {
      {"256M", 256L << 20},  {"65536K", 64L << 20},  {"2G", 2L << 30},     {"4096", 4096},
      {"", std::nullopt},    {"M", std::nullopt},    {"0M", std::nullopt}, {"12X", std::nullopt},
      {"-5M", std::nullopt}, {"1.5G", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseMemorySize(c.text), c.bytes) << c.text;
}

// The output limit is problem.cfg's max_file_size, as ejudge's; without it,
// 16 times the largest answer file, and at least 1 MiB.
TEST(JudgeProblemDirectory, TakesTheOutputLimitFromTheConfigOrTheLargestAnswer) {
  using namespace testing_support;
  const struct {
    std::string setting;
    long largestAnswer, outputBytes;
  } cases[] = {
      {"max_file_size = 2M\n", 100000, 2L << 20},
      {"", 100000, 1600000},
      {"", 1000, 1L << 20},
  };
  for (const auto& c : cases) {
    TempDir dir;
    fs::create_directories(dir / "tests");
    writeFile(dir / "problem.cfg", "[problem]\ntime_limit_millis = 300\n" + c.setting);
    writeFile(dir / "tests" / "001.dat", "1\n");
    writeFile(dir / "tests" / "001.ans", "OK\n");
    writeFile(dir / "tests" / "002.dat", "1\n");
    writeFile(dir / "tests" / "002.ans", std::string(c.largestAnswer, 'x'));
    EXPECT_EQ(loadProblemDirectory(dir.path()).limits.outputBytes, c.outputBytes)
        << c.setting << c.largestAnswer;
  }
}

}  // namespace
