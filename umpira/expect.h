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

// The byte read stays consumed whatever it is; nothing is skipped before it.
inline char InStream::expectChar(char c) {
  using namespace umpira::detail;
  const int b = takeChar();
  if (b == static_cast<unsigned char>(c)) return c;
  const std::string expected = ", but '" + byteText(c) + "' expected";
  if (b == '\n' || b == '\r')
    finish(PresentationError, "Unexpected character #" + std::to_string(b) + expected);
  finish(PresentationError, "Unexpected character '" + byteText(b) + "'" + expected);
}

inline char InStream::expectSpace() {
  return expectChar(' ');
}

// Lenient streams skip whitespace first; strict ones demand the token here.
inline std::string InStream::nextToken() {
  using namespace umpira::detail;
  if (!strictMode) skipWhitespace();
  int c = takeChar();
  if (isEndOfData(*this, c) || (!strictMode && c == ctrlZ))
    finish(PresentationError, "Unexpected end of file - token expected");
  if (isWhitespace(c)) finish(PresentationError, "Unexpected white-space - token expected");
  std::string token;
  do {
    token.push_back(static_cast<char>(c));
    c = takeChar();
  } while (!isEndOfData(*this, c) && !isWhitespace(c));
  pushBackChar(c);
  return token;
}

inline std::string InStream::readToken() {
  return nextToken();
}

// Strict lines must end with CR LF. A lenient line end is consumed when one
// follows; atEoln also consumes a lone CR (reporting no line end), so
// repeated calls on a line ending in a lone CR move on.
inline std::string InStream::readLine() {
  using namespace umpira::detail;
  if (handle == nullptr) finish(PresentationError, "Expected line");
  std::string line;
  int c = takeChar();
  while (!endsLine(*this, c)) {
    line.push_back(static_cast<char>(c));
    c = takeChar();
  }
  pushBackChar(c);
  if (strictMode)
    expectEoln();
  else
    atEoln();
  return line;
}

inline std::string InStream::readString() {
  return readLine();
}

inline void InStream::nextLine() {
  readLine();
}
