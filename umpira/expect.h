// The fixed and free pieces of a text file: a blank, a line end, the end of
// the file, one given byte, whitespace-delimited tokens and whole lines.
// Every format error ends the run as a presentation error on the stream.
#pragma once

#include <string>

#include "outcome.h"
#include "stream.h"

namespace umpira::detail {

// Where the data stops for a token or a line. Lenient streams keep the old
// byte model, in which 0xFF cannot be told from the end of the file, and in
// which 0x1A ends a line and stands for the end where a token would begin.
// Strict streams end only at the true end of the input.
inline bool isEndOfData(const InStream& in, int c) {
  return c == EOF || (!in.strictMode && c == 0xFF);
}
inline bool endsLine(const InStream& in, int c) {
  return isEndOfData(in, c) || c == '\n' || c == '\r' || (!in.strictMode && c == ctrlZ);
}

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

inline bool InStream::endsToken(int c) const {
  return umpira::detail::isEndOfData(*this, c) || umpira::detail::isWhitespace(c);
}

// Lenient streams skip whitespace first; strict ones demand the token here.
// Returns the token's first byte.
inline int InStream::tokenStart() {
  using namespace umpira::detail;
  if (!strictMode) skipWhitespace();
  const int c = readByte();
  if (isEndOfData(*this, c) || (!strictMode && c == ctrlZ))
    finish(PresentationError, "Unexpected end of file - token expected");
  if (isWhitespace(c)) finish(PresentationError, "Unexpected white-space - token expected");
  return c;
}

// Hands the token's bytes to `take`, from `first` on (already read, or left
// unread in the block), straight as they are read; the byte that ends the
// token (whitespace or the end of the data; 0x1A is part of a token) is
// pushed back.
template <typename Take>
inline void InStream::scanTokenRest(int first, Take take, bool firstRead) {
  if (firstRead) take(static_cast<char>(first));
  pushBackScanned(scanWhile([this](int b) { return !endsToken(b); }, take));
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
  using namespace umpira::detail;
  if (handle == nullptr) finish(PresentationError, "Expected line");
  const int c = readByte();
  if (endsLine(*this, c)) {
    pushBackChar(c);
  } else {
    take(static_cast<char>(c));
    pushBackScanned(scanWhile([this](int b) { return !endsLine(*this, b); }, take));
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
