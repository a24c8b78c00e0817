#include "output_compare.h"

#include <string_view>
#include <vector>

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The lines of a text with their trailing blanks cut and the empty lines at
// the end dropped.
std::vector<std::string_view> significantLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

std::optional<long> firstDifferingLine(const std::string& output, const std::string& answer) {
  const auto out = significantLines(output), ans = significantLines(answer);
  for (size_t i = 0; i < out.size() || i < ans.size(); ++i) {
    if (i >= out.size() || i >= ans.size() || out[i] != ans[i]) return static_cast<long>(i) + 1;
  }
  return std::nullopt;
}
