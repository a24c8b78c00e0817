/*
 * Parses with std::from_chars, which takes no leading space or plus sign, and demands that the
 * whole text is used up.
 */
#include "number_text.h"

#include <charconv>
#include <limits>

std::optional<long long> parseWholeNumber(std::string_view text, long long min, long long max) {
  // Without the sign check, "-0" would pass as 0 when min is 0.
  if (text.empty() || (text[0] == '-' && min >= 0)) return std::nullopt;
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < min || value > max) return std::nullopt;
  return value;
}

std::optional<long long> parseMemorySize(std::string_view text) {
  long long unit = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'K':
        unit = 1LL << 10;
        break;
      case 'M':
        unit = 1LL << 20;
        break;
      case 'G':
        unit = 1LL << 30;
        break;
    }
  }
  if (unit != 1) text.remove_suffix(1);
  // Dividing the limit by the unit keeps the product below from overflowing.
  const auto count = parseWholeNumber(text, 1, std::numeric_limits<long long>::max() / unit);
  if (!count) return std::nullopt;
  return *count * unit;
}
