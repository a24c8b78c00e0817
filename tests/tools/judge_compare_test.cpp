// The output comparison of the judge: ejudge's cmp_file rule.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "output_compare.h"

namespace {

struct CompareCase {
  const char* what;
  std::string output, answer;
  std::optional<long> differingLine;
};

TEST(JudgeOutputCompare, IgnoresOnlyTrailingBlanksAndTrailingEmptyLines) {
  const CompareCase cases[] = {
      {"identical", "OK\nWA\n", "OK\nWA\n", std::nullopt},
      {"blanks and tabs after a line", "OK  \nWA\t\n", "OK\nWA\n", std::nullopt},
      {"CR LF against LF", "OK\r\nWA\r\n", "OK\nWA\n", std::nullopt},
      {"no line end after the last line", "OK\nWA", "OK\nWA\n", std::nullopt},
      {"empty lines at the end", "OK\nWA\n\n\n  \n", "OK\nWA\n", std::nullopt},
      {"empty lines at the end of the answer", "OK\nWA\n", "OK\nWA\n\r\n\n", std::nullopt},
      {"both empty", "", "\n", std::nullopt},
      {"a changed line", "OK\nOK\nWA\n", "OK\nWA\nWA\n", 2},
      {"a blank before a line", "OK\n WA\n", "OK\nWA\n", 2},
      {"a blank inside a line", "OK\nW A\n", "OK\nWA\n", 2},
      {"an empty line inside", "OK\n\nWA\n", "OK\nWA\n", 2},
      {"a missing last line", "OK\n", "OK\nWA\n", 2},
      {"an extra line", "OK\nWA\nOK\n", "OK\nWA\n", 3},
      {"empty output", "", "OK\n", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(firstDifferingLine(c.output, c.answer), c.differingLine) << c.what;
}

}  // namespace
