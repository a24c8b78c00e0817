// The reader of one text file: the record, the three global streams, the
// report settings, and (defined in this header) the character primitives and
// the end-of-file and end-of-line tests. The expectations, readers, pattern
// readers, registration and ending members are defined in their own headers.
#pragma once

#include <cstdio>
#include <string>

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

  // Tokens and lines checked against a pattern (pattern.h).
  std::string readLine(const std::string& ptrn, const std::string& name = "");
  std::string readString(const std::string& ptrn, const std::string& name = "");
  std::string nextToken(const std::string& ptrn, const std::string& name = "");
  std::string readToken(const std::string& ptrn, const std::string& name = "");

 private:
  // Internal state of the byte model is owned by stream.h.
};

// The three streams of a checker; a validator binds inputStream only.
inline InStream inputStream;
inline InStream outputStream;
inline InStream answerStream;

// Report settings: empty reportFile means no report file.
inline std::string reportFile;
inline bool xmlReport = false;
