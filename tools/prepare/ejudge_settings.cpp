/*
 * Checks names against ASCII character ranges, independent of the locale, and derives a wall-clock
 * limit from a CPU limit.
 */
#include "ejudge_settings.h"

#include <algorithm>

namespace {

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameChar(char c) {
  return isLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}

}  // namespace

bool isInternalName(std::string_view name) {
  return !name.empty() && isLetter(name[0]) && std::all_of(name.begin(), name.end(), isNameChar);
}

bool isShortName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), isNameChar);
}

int defaultRealTimeLimitSeconds(int timeLimitMillis) {
  // 1500 ms gives max(4500, 3500) = 4500, rounded up to 5 s; 500 ms gives 2500, so 3 s.
  const long long millis = std::max(3LL * timeLimitMillis, timeLimitMillis + 2000LL);
  return static_cast<int>((millis + 999) / 1000);
}
