// The fixed and free pieces of a text file: a blank, a line end, the end of
// the file, one given byte, whitespace-delimited tokens and whole lines.
// Every format error ends the run as a presentation error on the stream.
#pragma once

#include <string>

#include "outcome.h"
#include "stream.h"

namespace umpira::detail {

// The byte in "Unexpected character" messages; the end of the file shows as 0xFF.
inline std::string byteText(int c) {
  return std::string(1, static_cast<char>(c));
}

}  // namespace umpira::detail

inline void InStream::expectEof() {
  if (!atEof()) finish(PresentationError, "Expected EOF");
}

inline void InStream::expectEoln() {
  if (!atEoln()) finish(PresentationError, "Expected EOLN");
}

namespace umpira::detail {
[[noreturn]] UMPIRA_COLD inline void failUnexpectedChar(InStream& stream, int b, char c) {
  const std::string expected = ", but '" + byteText(c) + "' expected";
  if (b == '\n' || b == '\r')
    stream.finish(PresentationError, "Unexpected character #" + std::to_string(b) + expected);
  stream.finish(PresentationError, "Unexpected character '" + byteText(b) + "'" + expected);
}
}  // namespace umpira::detail

// The byte read stays consumed whatever it is; nothing is skipped before it.
inline char InStream::expectChar(char c) {
  const int b = takeChar();
  if (b != static_cast<unsigned char>(c)) umpira::detail::failUnexpectedChar(*this, b, c);
  return c;
}

inline char InStream::expectSpace() {
  return expectChar(' ');
}

// Lenient streams skip whitespace first; strict ones demand the token here.
// Returns the token's first byte.
inline int InStream::tokenStart() {
  using namespace umpira::detail;
  if (!strictMode) skipWhitespace();
  const int c = readByte();
  if (endsDataWhereAnItemBegins(c))
    finish(PresentationError, "Unexpected end of file - token expected");
  if (isWhitespace(c)) finish(PresentationError, "Unexpected white-space - token expected");
  return c;
}

inline std::string InStream::nextToken() {
  std::string token;
  scanTokenRest(
      tokenStart(), [&token](char c) { token.push_back(c); }, true);
  return token;
}

inline std::string InStream::readToken() {
  return nextToken();
}

// Hands the line's bytes to `take`, then deals with its end. Strict lines
// must end with CR LF. A lenient line end is consumed when one follows;
// atEoln also consumes a lone CR (reporting no line end), so repeated calls
// on a line ending in a lone CR move on.
template <typename Take>
inline void InStream::scanLine(Take take) {
  if (handle == nullptr) finish(PresentationError, "Expected line");
  const int c = readByte();
  if (endsLine(c)) {
    pushBackChar(c);
  } else {
    take(static_cast<char>(c));
    pushBackScanned(scanWhile([this](int b) { return !endsLine(b); }, take));
  }
  if (strictMode)
    expectEoln();
  else
    atEoln();
}

inline std::string InStream::readLine() {
  std::string line;
  scanLine([&line](char c) { line.push_back(c); });
  return line;
}

inline std::string InStream::readString() {
  return readLine();
}

inline void InStream::nextLine() {
  scanLine([](char) {});
}
