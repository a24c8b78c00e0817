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
#include <utility>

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

inline bool isDigit(int c) {
  return c >= '0' && c <= '9';
}

// `quoted` is the token as the message shows it (see quotedToken).
[[noreturn]] UMPIRA_COLD inline void failNotInteger(InStream& stream, const std::string& quoted) {
  stream.finish(PresentationError, "Expected integer, but \"" + quoted + "\" found");
}

[[noreturn]] UMPIRA_COLD inline void failNotDouble(InStream& stream, const std::string& quoted) {
  stream.finish(PresentationError, "Expected double, but \"" + quoted + "\" found");
}

template <typename T>
[[noreturn]] UMPIRA_COLD void failOutOfRange(InStream& stream, T value, T min, T max,
                                             const std::string& name, const char* kind) {
  const std::string range = "[" + valueText(min) + ", " + valueText(max) + "]";
  if (name.empty())
    stream.finish(PresentationError,
                  std::string(kind) + " " + valueText(value) + " violates the range " + range);
  stream.finish(PresentationError, std::string(kind) + " parameter [name=" + name + "] equals to " +
                                       valueText(value) + ", violates the range " + range);
}

// The range check shared by every ranged reader; `kind` is "Integer" or
// "Double". A NaN compares false both ways and so passes.
template <typename T>
T checkRange(InStream& stream, T value, T min, T max, const std::string& name, const char* kind) {
  if (!(value < min) && !(value > max)) return value;
  failOutOfRange(stream, value, min, max, name, kind);
}

[[noreturn]] UMPIRA_COLD inline void failNotInt32(InStream& stream, long long value) {
  stream.finish(PresentationError, "Expected int32, but \"" + valueText(value) + "\" found");
}

}  // namespace umpira::detail

// The rules apply in this order; the first that decides ends the check.
inline long long stringToLongLong(InStream& stream, const std::string& text) {
  using umpira::detail::failNotInteger;
  if (text.size() == 20 && text == "-9223372036854775808") return LLONG_MIN;
  if (text.empty()) return 0;
  if (text.size() > 20) failNotInteger(stream, umpira::detail::quotedToken(text));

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

// Accepted only when the number takes the whole text: the conversion
// "%lf%s" with nothing left for "%s", which is "%lf" ending at the text's end.
// A NUL byte inside the text would hide the rest of it from the conversion,
// so it is rejected like whitespace.
inline double stringToDouble(InStream& stream, const std::string& text) {
  using umpira::detail::failNotDouble;
  using umpira::detail::quotedToken;
  if (text.find_first_of(std::string(" \t\r\n\0", 5)) != std::string::npos)
    failNotDouble(stream, quotedToken(text));
  double value = 0;
  int taken = -1;
  const int converted = std::sscanf(text.c_str(), "%lf%n", &value, &taken);
  if (converted != 1 || taken < 0 || static_cast<std::size_t>(taken) != text.size())
    failNotDouble(stream, quotedToken(text));
  return value;
}

// Where a number begins: lenient streams first test for the end of the data
// after blanks, with the reader's own message; strict ones read the token at
// once. Returns the token's first byte.
inline int InStream::numberStart(const char* endOfFileMessage) {
  if (!strictMode && atEofAfterBlanks()) finish(PresentationError, endOfFileMessage);
  return tokenStart();
}

// Adds the digits that follow to `value` (one digit so far), up to 18 in
// all. Returns the byte after them, left unread, or EOF. When the block holds
// the longest run and the byte after it, the digits are taken with no test
// for the block's end; otherwise as any scan. The pushback slot is empty.
inline int InStream::scanPlainDigits(long long& value) {
  using umpira::detail::isDigit;
  constexpr std::size_t moreDigits = 17;
  if (end_ - next_ > moreDigits) {
    const unsigned char* const block = block_.data();
    std::size_t at = next_;
    const std::size_t last = at + moreDigits;
    while (at != last && isDigit(block[at])) value = value * 10 + (block[at++] - '0');
    next_ = at;
    return block[at];
  }
  int digits = 1;
  return scanWhile([&digits](int b) { return isDigit(b) && digits < 18; },
                   [&](char b) {
                     value = value * 10 + (b - '0');
                     ++digits;
                   });
}

// The integer token at the current position. A plain token, "0" or an
// optional minus and 1 to 18 digits without a leading zero, is converted as
// it is read and never stored: every rule of stringToLongLong accepts such a
// text with this value. Any other token is read on from where it turned odd
// and given to stringToLongLong, which decides as ever. Either way the value
// returned is one whose decimal text is the token itself.
inline long long InStream::readIntegerToken(const char* endOfFileMessage) {
  using umpira::detail::isDigit;
  const int first = numberStart(endOfFileMessage);
  const bool negative = first == '-';
  int c = negative ? readFileByte() : first;
  if (c >= '1' && c <= '9') {
    long long value = c - '0';
    c = scanPlainDigits(value);
    if (endsToken(c)) {
      pushBackScanned(c);
      return negative ? -value : value;
    }
    return readOddInteger(negative, value, c, false);
  }
  if (c == '0' && !negative) {
    c = readFileByte();
    if (endsToken(c)) {
      pushBackChar(c);
      return 0;
    }
    return readOddInteger(false, 0, c, true);
  }
  return readOddInteger(negative, -1, c, true);
}

// The rest of an integer token that is not plain. What was read of it is
// the sign and the digits of `head` (no digit when it is -1), `c` the byte
// after them, already read or left in the block. A token longer than 20
// bytes is never an integer, and is kept only as far as its message quotes it.
UMPIRA_COLD inline long long InStream::readOddInteger(bool negative, long long head, int c,
                                                      bool cRead) {
  umpira::detail::QuotedToken token((negative ? "-" : "") + (head < 0 ? "" : std::to_string(head)));
  const auto add = [&token](char b) { token.add(b); };
  if (!cRead)
    scanTokenRest(c, add, false);
  else if (endsToken(c))
    pushBackChar(c);
  else
    scanTokenRest(c, add, true);
  if (token.size() > 20) umpira::detail::failNotInteger(*this, token.text());
  return stringToLongLong(*this, token.text());
}

inline long long InStream::readLong() {
  return readIntegerToken("Unexpected end of file - int64 expected");
}

inline int InStream::readInt() {
  const long long value = readIntegerToken("Unexpected end of file - int32 expected");
  if (value < INT_MIN || value > INT_MAX) umpira::detail::failNotInt32(*this, value);
  return static_cast<int>(value);
}

inline int InStream::readInteger() {
  return readInt();
}

inline double InStream::readDouble() {
  std::string token;
  scanTokenRest(
      numberStart("Unexpected end of file - double expected"),
      [&token](char b) { token.push_back(b); }, true);
  return stringToDouble(*this, token);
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
