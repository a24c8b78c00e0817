// The output comparison of the judge: ejudge's cmp_file rule.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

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
      {"the output ends in blank lines where the answer goes on", "OK\n\n \n", "OK\n\n\nWA\n", 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(firstDifferingLine(c.output, c.answer), c.differingLine) << c.what;
}

// The rule as plainly as it can be written: every line with its trailing
// blanks cut, the empty lines at the end dropped, then compared in order.
std::optional<long> modelFirstDifferingLine(std::string_view output, std::string_view answer) {
  auto significantLines = [](std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
      const size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      while (!line.empty() && std::string_view(" \t\r\v\f").find(line.back()) != line.npos)
        line.remove_suffix(1);
      lines.push_back(line);
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  };
  const auto out = significantLines(output), ans = significantLines(answer);
  for (size_t i = 0; i < out.size() || i < ans.size(); ++i)
    if (i >= out.size() || i >= ans.size() || out[i] != ans[i]) return static_cast<long>(i) + 1;
  return std::nullopt;
}

// The streamed comparison finds the model's line on many small texts of
// lines, blanks and line ends, fed a byte at a time so that every byte falls
// at the edge of a read.
TEST(JudgeOutputCompare, FindsTheLineThePlainRuleFindsWhateverTheTexts) {
  std::mt19937 random(7);
  const char alphabet[] = {'a', 'b', ' ', '\t', '\r', '\n', '\n'};
  auto randomText = [&]() {
    std::string text(random() % 14, ' ');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    return text;
  };
  auto byteAtATime = [](const std::string& text) {
    return ByteSource([&text, at = size_t{0}](char* buffer, size_t) mutable -> size_t {
      if (at == text.size()) return 0;
      buffer[0] = text[at++];
      return 1;
    });
  };
  for (int trial = 0; trial < 200000; ++trial) {
    const std::string output = randomText();
    // Often a near copy of the output, so that the interesting cases come up.
    std::string answer = random() % 2 ? randomText() : output;
    if (!answer.empty() && random() % 2)
      answer[random() % answer.size()] = alphabet[random() % sizeof alphabet];
    ASSERT_EQ(firstDifferingLine(byteAtATime(output), byteAtATime(answer)),
              modelFirstDifferingLine(output, answer))
        << "output \"" << output << "\", answer \"" << answer << "\"";
  }
}

}  // namespace
