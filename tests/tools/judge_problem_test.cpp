// Reading the problem directory: ejudge's memory sizes in problem.cfg.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "number_text.h"

namespace {

// The last case holds more bytes than a number does.
TEST(JudgeProblemDirectory, ReadsEjudgeMemorySizes) {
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

}  // namespace
