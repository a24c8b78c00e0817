// Typed readers: 32-bit and 64-bit integers in an exact syntax (no plus sign,
// no leading zeros, no "-0", nothing beyond the type) and doubles, each with
// an optional closed range; the text forms of values in messages; and the
// two comparisons of doubles that checkers use.
#pragma once

#include <climits>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "expect.h"
#include "outcome.h"
#include "stream.h"

inline std::string valueText(int x) {
  return std::to_string(x);
}
inline std::string valueText(long long x) {
  return std::to_string(x);
}

// Six significant digits, fixed or exponent notation as the general format
// chooses: 0.5, 1e-07, 1.23457e+06.
inline std::string valueText(double x) {
  std::ostringstream text;
  text << x;
  return text.str();
}

namespace umpira::detail {

[[noreturn]] inline void failNotInteger(InStream& stream, const std::string& text) {
  stream.finish(PresentationError, "Expected integer, but \"" + text + "\" found");
}

[[noreturn]] inline void failNotDouble(InStream& stream, const std::string& text) {
  stream.finish(PresentationError, "Expected double, but \"" + text + "\" found");
}

// The range check shared by every ranged reader; `kind` is "Integer" or
// "Double". A NaN compares false both ways and so passes.
template <typename T>
T checkRange(InStream& stream, T value, T min, T max, const std::string& name, const char* kind) {
  if (!(value < min) && !(value > max)) return value;
  const std::string range = "[" + valueText(min) + ", " + valueText(max) + "]";
  if (name.empty())
    stream.finish(PresentationError,
                  std::string(kind) + " " + valueText(value) + " violates the range " + range);
  stream.finish(PresentationError, std::string(kind) + " parameter [name=" + name + "] equals to " +
                                       valueText(value) + ", violates the range " + range);
}

}  // namespace umpira::detail

// The rules apply in this order; the first that decides ends the check.
inline long long stringToLongLong(InStream& stream, const std::string& text) {
  using umpira::detail::failNotInteger;
  if (text.size() == 20 && text == "-9223372036854775808") return LLONG_MIN;
  if (text.empty()) return 0;
  if (text.size() > 20) failNotInteger(stream, text);

  const bool negative = text.size() >= 2 && text[0] == '-';
  unsigned long long value = 0;  // wraps on 20-digit texts; caught at the end
  int leadingZeros = 0;
  bool seenNonZero = false;
  for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') failNotInteger(stream, text);
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (c != '0') seenNonZero = true;
    if (!seenNonZero) ++leadingZeros;
  }
  if (value >= 1ULL << 63) failNotInteger(stream, text);
  if (leadingZeros > 0 && text != "0") failNotInteger(stream, text);

  const long long result =
      negative ? -static_cast<long long>(value) : static_cast<long long>(value);
  if (text.size() >= 19 && std::to_string(result) != text)
    stream.finish(PresentationError, "Expected int64, but \"" + text + "\" found");
  return result;
}

// Accepted only when the number takes the whole text. A NUL byte inside the
// text would hide the rest of it from the conversion, so it is rejected like
// whitespace.
inline double stringToDouble(InStream& stream, const std::string& text) {
  using umpira::detail::failNotDouble;
  if (text.find_first_of(std::string(" \t\r\n\0", 5)) != std::string::npos)
    failNotDouble(stream, text);
  double value = 0;
  std::vector<char> rest(text.size() + 1);
  const int converted = std::sscanf(text.c_str(), "%lf%s", &value, rest.data());
  if (converted != 1 && !(converted == 2 && rest[0] == '\0')) failNotDouble(stream, text);
  return value;
}

inline long long InStream::readLong() {
  if (!strictMode && atEofAfterBlanks())
    finish(PresentationError, "Unexpected end of file - int64 expected");
  return stringToLongLong(*this, nextToken());
}

inline int InStream::readInt() {
  if (!strictMode && atEofAfterBlanks())
    finish(PresentationError, "Unexpected end of file - int32 expected");
  const std::string token = nextToken();
  const long long value = stringToLongLong(*this, token);
  if (value < INT_MIN || value > INT_MAX)
    finish(PresentationError, "Expected int32, but \"" + token + "\" found");
  return static_cast<int>(value);
}

inline int InStream::readInteger() {
  return readInt();
}

inline double InStream::readDouble() {
  if (!strictMode && atEofAfterBlanks())
    finish(PresentationError, "Unexpected end of file - double expected");
  return stringToDouble(*this, nextToken());
}

inline double InStream::readReal() {
  return readDouble();
}

inline int InStream::readInt(int min, int max, const std::string& name) {
  return umpira::detail::checkRange(*this, readInt(), min, max, name, "Integer");
}

inline int InStream::readInteger(int min, int max, const std::string& name) {
  return readInt(min, max, name);
}

inline long long InStream::readLong(long long min, long long max, const std::string& name) {
  return umpira::detail::checkRange(*this, readLong(), min, max, name, "Integer");
}

inline double InStream::readDouble(double min, double max, const std::string& name) {
  return umpira::detail::checkRange(*this, readDouble(), min, max, name, "Double");
}

inline double InStream::readReal(double min, double max, const std::string& name) {
  return readDouble(min, max, name);
}

// Whether `result` is within `maxError` of `expected`, absolutely or
// relatively; values beyond 1e100 match any value beyond it on the same side.
inline bool doublesMatch(double expected, double result, double maxError) {
  constexpr double kHuge = 1e100;
  if (std::isnan(expected)) return std::isnan(result);
  if (expected > kHuge) return result > kHuge;
  if (expected < -kHuge) return result < -kHuge;
  if (std::isnan(result) || result > kHuge || result < -kHuge) return false;
  if (std::fabs(result - expected) < maxError) return true;
  const double p = expected * (1 + maxError);
  const double q = expected * (1 - maxError);
  return std::fmin(p, q) < result && result < std::fmax(p, q);
}

// The smaller of the absolute and the relative error; only the absolute one
// near zero.
inline double doubleError(double expected, double result) {
  const double absolute = std::fabs(result - expected);
  if (std::fabs(expected) <= 1e-9) return absolute;
  return std::fmin(absolute, std::fabs(absolute / expected));
}
