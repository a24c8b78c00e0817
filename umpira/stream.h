// The reader of one text file: the record, the three global streams, and
// (defined in this header) the character primitives, the end-of-file and
// end-of-line tests and the scans beneath the readers. The other members are
// defined by topic in the headers included at the end of this one, so that
// every member this header declares is defined wherever it is included.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "platform.h"

namespace umpira {
struct Label;  // coverage.h
}  // namespace umpira

namespace umpira::detail {
inline bool isWhitespace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
constexpr int ctrlZ = 0x1A;
}  // namespace umpira::detail

enum StreamRole : int { Input = 0, Output = 1, Answer = 2 };

class InStream {
 public:
  // The record.
  std::FILE* handle = nullptr;  // none when unbound, or when a file was missing
  std::string streamName;       // file path, "stdin", ...; used in messages
  StreamRole role = Input;
  bool isOpen = false;
  bool isStandard = false;  // bound to a standard stream, never reopened
  bool strictMode = false;  // validator rules

  // Character primitives and tests (stream.h). None of them fails.
  // takeChar returns a byte 0..255, or EOF (-1) when no byte is left.
  // Lenient streams keep the checkers' byte model: lookChar, the tests and
  // pushBackChar treat 0xFF as EOF (so a pushed-back 0xFF is gone), and 0x1A
  // ends the data for atEof and atEoln. Strict streams end only at the true
  // end of the input: 0xFF and 0x1A are ordinary bytes there, and lookChar
  // returns 255 for 0xFF. pushBackChar takes what takeChar returned.
  int lookChar();
  int takeChar();
  void passChar();
  void pushBackChar(int c);
  void skipWhitespace();
  bool atEof();
  bool atEofAfterBlanks();
  bool atEoln();
  bool atEolnAfterBlanks();

  // Ending the run (outcome.h). Never returns.
  [[noreturn]] void finish(int outcome, const char* message);
  [[noreturn]] void finish(int outcome, const std::string& message);

  // Binding (registration.h).
  void open(const std::string& name, StreamRole role);
  void attach(std::FILE* standardStream, StreamRole role);
  void reopen();
  void closeFile();

  // Expectations, tokens and lines (expect.h).
  void expectEof();
  void expectEoln();
  char expectChar(char c);
  char expectSpace();
  std::string nextToken();
  std::string readToken();  // the same as nextToken
  std::string readLine();
  std::string readString();  // the same as readLine
  void nextLine();

  // Typed readers and range checks (numbers.h).
  long long readLong();
  int readInt();
  int readInteger();  // the same as readInt
  double readDouble();
  double readReal();  // the same as readDouble
  int readInt(int min, int max, const std::string& name = "");
  int readInteger(int min, int max, const std::string& name = "");
  long long readLong(long long min, long long max, const std::string& name = "");
  double readDouble(double min, double max, const std::string& name = "");
  double readReal(double min, double max, const std::string& name = "");

  // The same, with a label under which the bound coverage records the value
  // (coverage.h); the label enters no message.
  int readInt(int min, int max, const std::string& name, umpira::Label label);
  long long readLong(long long min, long long max, const std::string& name, umpira::Label label);
  double readDouble(double min, double max, const std::string& name, umpira::Label label);

  // Tokens and lines checked against a pattern (pattern.h).
  std::string readLine(const std::string& ptrn, const std::string& name = "");
  std::string readString(const std::string& ptrn, const std::string& name = "");
  std::string nextToken(const std::string& ptrn, const std::string& name = "");
  std::string readToken(const std::string& ptrn, const std::string& name = "");

 private:
  // The file is read in blocks: the readers' loops scan the bytes straight
  // from the block, with no call per byte. A terminal is read byte by byte,
  // so that nothing is asked of a person typing beyond what is read.
  // The pushback is exactly one byte, as if each byte were read on its own:
  // either the slot, or the byte a scan stopped at, left unread in the block.
  static constexpr int noPushback = -2;
  static constexpr std::size_t blockSize = 64 * 1024;
  static constexpr std::size_t nowhere = static_cast<std::size_t>(-1);
  int pushedBack_ = noPushback;  // the pushback slot, apart from EOF
  bool reachedEnd_ = false;      // a read has met the end of the file
  bool byteAtATime_ = false;     // the file is a terminal
  std::vector<unsigned char> block_;
  std::size_t next_ = 0;            // the next byte of the block
  std::size_t end_ = 0;             // the end of the bytes the block holds
  std::size_t unreadAt_ = nowhere;  // where a scan left its last byte unread

  int readByte();
  int readFileByte();
  bool refill();
  template <typename Keep, typename Take>
  int scanWhile(Keep keep, Take take);
  void pushBackScanned(int c);
  void forgetPosition();

  // Where the data, an item, a token and a line stop, and the rest of a
  // token (defined here).
  bool isEndOfData(int c) const;
  bool endsDataWhereAnItemBegins(int c) const;
  bool endsToken(int c) const;
  bool endsLine(int c) const;
  template <typename Take>
  void scanTokenRest(int first, Take take, bool firstRead);

  // Scanning in place (expect.h, numbers.h): a line, the first byte of a
  // token after the checks before it, and integers.
  template <typename Take>
  void scanLine(Take take);
  int tokenStart();
  int numberStart(const char* endOfFileMessage);
  int scanPlainDigits(long long& value);
  long long readIntegerToken(const char* endOfFileMessage);
  long long readOddInteger(bool negative, long long head, int c, bool cRead);
};

// The three streams of a checker; a validator binds inputStream only.
inline InStream inputStream;
inline InStream outputStream;
inline InStream answerStream;

// ---- Character primitives and tests ----

// The pushed-back byte if there is one, else the next byte of the file.
inline int InStream::readByte() {
  if (pushedBack_ != noPushback) {
    int c = pushedBack_;
    pushedBack_ = noPushback;
    return c;
  }
  return readFileByte();
}

inline int InStream::readFileByte() {
  if (next_ == end_ && !refill()) return EOF;
  return block_[next_++];
}

// The next block; false at the end of the file (or at a read error, which
// ends the data the same way).
inline bool InStream::refill() {
  if (handle == nullptr || reachedEnd_) return false;
  if (block_.empty()) block_.resize(blockSize);
  next_ = 0;
  unreadAt_ = nowhere;
  end_ = std::fread(block_.data(), 1, byteAtATime_ ? 1 : blockSize, handle);
  if (end_ == 0) reachedEnd_ = true;
  return end_ != 0;
}

// Hands the bytes from the position on to `take`, straight from the block,
// while `keep` holds for them. Returns the first byte for which it does not,
// left unread, or EOF. The pushback slot must be empty.
template <typename Keep, typename Take>
inline int InStream::scanWhile(Keep keep, Take take) {
  for (;;) {
    const unsigned char* const block = block_.data();
    std::size_t at = next_;
    const std::size_t end = end_;
    while (at != end && keep(block[at])) take(static_cast<char>(block[at++]));
    next_ = at;
    if (at != end) return block[at];
    if (!refill()) return EOF;
  }
}

// Where the data stops. Lenient streams keep the old byte model, in which
// 0xFF cannot be told from the end of the file; strict streams end only at
// the true end of the input. This is the one test of it.
inline bool InStream::isEndOfData(int c) const {
  return c == EOF || (!strictMode && c == 0xFF);
}

// Where a token would begin (and for atEof), a lenient stream's data also
// ends at 0x1A; inside a token 0x1A is an ordinary byte.
inline bool InStream::endsDataWhereAnItemBegins(int c) const {
  return isEndOfData(c) || (!strictMode && c == umpira::detail::ctrlZ);
}

inline bool InStream::endsToken(int c) const {
  return isEndOfData(c) || umpira::detail::isWhitespace(c);
}

// A lenient line also ends at 0x1A.
inline bool InStream::endsLine(int c) const {
  return endsDataWhereAnItemBegins(c) || c == '\n' || c == '\r';
}

// What pushBackChar does for the byte a scan stopped at: it stays unread in
// the block (and is dropped, as the lenient byte model drops a pushed-back
// 0xFF).
inline void InStream::pushBackScanned(int c) {
  if (c == EOF) return;
  if (isEndOfData(c)) {
    ++next_;
    return;
  }
  unreadAt_ = next_;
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

inline void InStream::forgetPosition() {
  pushedBack_ = noPushback;
  reachedEnd_ = false;
  next_ = end_ = 0;
  unreadAt_ = nowhere;
  byteAtATime_ = handle != nullptr && umpira::platform::isTerminal(handle);
}

inline int InStream::takeChar() {
  return readByte();
}

inline void InStream::passChar() {
  readByte();
}

inline void InStream::pushBackChar(int c) {
  if (c == EOF) return;
  c &= 0xFF;  // a byte kept in a signed char comes back as the same byte
  if (isEndOfData(c)) return;
  // A byte that a scan left unread is the one pushed back so far; this one
  // takes its place, as it would take the slot's.
  if (unreadAt_ == next_) {
    ++next_;
    unreadAt_ = nowhere;
  }
  pushedBack_ = c;
}

inline int InStream::lookChar() {
  int c = readByte();
  if (isEndOfData(c)) c = EOF;
  pushBackChar(c);
  return c;
}

inline void InStream::skipWhitespace() {
  const int c = readByte();
  if (!umpira::detail::isWhitespace(c)) return pushBackChar(c);
  pushBackScanned(scanWhile(umpira::detail::isWhitespace, [](char) {}));
}

inline bool InStream::atEof() {
  if (!strictMode && handle == nullptr) return true;
  int c = readByte();
  if (endsDataWhereAnItemBegins(c)) return true;
  pushBackChar(c);
  return false;
}

inline bool InStream::atEofAfterBlanks() {
  if (handle == nullptr) return true;
  skipWhitespace();
  return atEof();
}

inline bool InStream::atEoln() {
  if (!strictMode && handle == nullptr) return true;
  int c = readByte();
  if (!strictMode && (endsDataWhereAnItemBegins(c) || c == '\n')) return true;
  if (c == '\r') {
    // A lone CR is not a line end; it stays consumed so that a reader moves on.
    int next = readByte();
    if (next == '\n') return true;
    pushBackChar(next);
    return false;
  }
  pushBackChar(c);
  return false;
}

inline bool InStream::atEolnAfterBlanks() {
  if (handle == nullptr) return true;
  const auto isBlank = [](int b) { return b == ' ' || b == '\t'; };
  const int c = readByte();
  if (!isBlank(c))
    pushBackChar(c);
  else
    pushBackScanned(scanWhile(isBlank, [](char) {}));
  return atEoln();
}

// The members declared above and defined by topic: ending the run, binding
// to a file, expectations and lines, numbers, the labelled readers of the
// bound coverage, patterns.
#include "coverage.h"
#include "expect.h"
#include "numbers.h"
#include "outcome.h"
#include "pattern.h"
#include "registration.h"
