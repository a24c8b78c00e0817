/*
 * Splits a file into lines of integers, accepting only text that lineText would write back byte
 * for byte, and rebuilds an edited file from it. NumberLines keeps the bytes and the start of each
 * line, so EditedLines can pass on untouched stretches as views and write out only the changed
 * lines.
 */
#include "number_lines.h"

#include <charconv>
#include <string_view>

namespace {

// Only the plain decimal form writes back to the same bytes: no sign but a
// minus, no leading zero, no "-0".
bool isPlainNumber(std::string_view token) {
  const bool negative = !token.empty() && token[0] == '-';
  const std::string_view digits = token.substr(negative ? 1 : 0);
  if (digits.empty()) return false;
  // "0" and "-5" pass; "05", "-05" and "-0" do not.
  return digits[0] != '0' || (digits.size() == 1 && !negative);
}

std::optional<NumberLine> numbersOf(std::string_view text) {
  NumberLine numbers;
  if (text.empty()) return numbers;
  for (size_t start = 0;;) {
    // Without a further blank, find gives npos and min turns it into the end of the text, which
    // marks the last token. Two blanks in a row make an empty token, which isPlainNumber refuses.
    const size_t blank = std::min(text.find(' ', start), text.size());
    const std::string_view token = text.substr(start, blank - start);
    long long value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (!isPlainNumber(token) || error != std::errc() || end != token.data() + token.size())
      return std::nullopt;
    numbers.push_back(value);
    if (blank == text.size()) return numbers;
    start = blank + 1;
  }
}

}  // namespace

std::string lineText(const NumberLine& numbers) {
  std::string text;
  for (size_t k = 0; k < numbers.size(); ++k) {
    if (k > 0) text += ' ';
    text += std::to_string(numbers[k]);
  }
  return text + "\r\n";
}

std::optional<NumberLines> NumberLines::read(std::string bytes) {
  NumberLines lines;
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) return std::nullopt;
    auto numbers = numbersOf(std::string_view(bytes).substr(start, end - start));
    if (!numbers) return std::nullopt;
    lines.lines_.push_back(std::move(*numbers));
    lines.starts_.push_back(start);
    start = end + 2;
  }
  // Moved only after the loop, which still reads bytes. The starts are offsets, so they stay valid
  // after the move.
  lines.bytes_ = std::move(bytes);
  return lines;
}

SplicedBytes EditedLines::bytes() const {
  const std::string_view original = original_.bytes();
  SplicedBytes bytes;
  size_t copied = 0;  // original lines before this one are in `bytes`
  for (const auto& [line, numbers] : edits_) {
    bytes.keep(
        original.substr(original_.start(copied), original_.start(line) - original_.start(copied)));
    bytes.add(lineText(numbers));
    copied = line + 1;
  }
  // Stops at size_, not at the end of the original, which is what leaves dropped lines out.
  bytes.keep(
      original.substr(original_.start(copied), original_.start(size_) - original_.start(copied)));
  return bytes;
}
