// Reading the plain decimal numbers of the judge's inputs: option values,
// problem.cfg settings, the expectations file and the valuer's score.
#pragma once

#include <optional>
#include <string>

// A number of 1 to `maxDigits` decimal digits and nothing else; nothing otherwise.
inline std::optional<long> parseDecimal(const std::string& text, size_t maxDigits = 9) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The same with an optional leading minus sign.
inline std::optional<long> parseSignedDecimal(const std::string& text, size_t maxDigits = 9) {
  if (!text.empty() && text[0] == '-') {
    auto magnitude = parseDecimal(text.substr(1), maxDigits);
    if (magnitude) return -*magnitude;
    return std::nullopt;
  }
  return parseDecimal(text, maxDigits);
}
