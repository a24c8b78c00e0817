// Outcomes and the one way a run ends: the verdict line, the optional report
// file (plain or XML), closing the streams and the exit code.
//
// The first part needs no stream, so that every header can end a run; the
// ending on a stream, which needs the stream's record, follows the stream.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform.h"

inline constexpr int Accepted = 0;
inline constexpr int WrongAnswer = 1;
inline constexpr int PresentationError = 2;
inline constexpr int Fail = 3;
inline constexpr int ExtraOutput = 4;

// Partially correct with value n.
inline constexpr int _pc(int n) {
  return 5 + n;
}

// Report settings: empty reportFile means no report file.
inline std::string reportFile;
inline bool xmlReport = false;

namespace umpira {

// When set, finish calls it instead of std::exit; it must not return (throw).
inline void (*exitHook)(int exitCode) = nullptr;

// XML outcome words for the codes 0 to 5 (5 stands for every partial code).
inline const char* const outcomeNames[] = {"accepted", "wrong-answer", "presentation-error",
                                           "fail",     "fail",         "partially-correct"};

inline constexpr int colourNormal = 7;
inline constexpr int colourGreen = 10;
inline constexpr int colourCyan = 11;
inline constexpr int colourRed = 12;
inline constexpr int colourYellow = 14;

inline int exitCodeOf(int code) {
  if (code < 0) return 3;
  return code > 4 ? code - 5 : code;
}

inline void setConsoleColour(int attribute) {
  platform::setConsoleColour(attribute);
}

// Console text of the verdict; nothing when the verdict goes to a report file.
inline void printColoured(int attribute, const std::string& text) {
  if (!reportFile.empty()) return;
  setConsoleColour(attribute);
  std::fwrite(text.data(), 1, text.size(), stdout);
  setConsoleColour(colourNormal);
}

inline void writeEscaped(std::FILE* file, const char* message) {
  for (const char* p = message; *p != '\0'; ++p) {
    switch (*p) {
      case '&':
        std::fputs("&amp;", file);
        break;
      case '<':
        std::fputs("&lt;", file);
        break;
      case '>':
        std::fputs("&gt;", file);
        break;
      case '"':
        std::fputs("&quot;", file);
        break;
      default:
        std::fputc(static_cast<unsigned char>(*p) < 0x20 ? '.' : *p, file);
        break;
    }
  }
}

namespace detail {

inline constexpr std::size_t messageBufferSize = 2 * 1024 * 1024;

// A text from the input quoted in a shortened message: its first 30 bytes,
// "...", and its last 31 (`last` ends where the text ends).
inline std::string shortenedForm(const std::string& first, const std::string& last) {
  return first.substr(0, 30) + "..." + last.substr(last.size() - 31);
}

// A text of at most 64 bytes as it is; a longer one in its shortened form.
inline std::string shortenForMessage(const std::string& text) {
  if (text.size() <= 64) return text;
  return shortenedForm(text, text);
}

// Tokens up to this length are quoted whole in messages; a longer one in its
// shortened form, so that a message (and the memory a rejected token costs)
// stays bounded whatever the input holds. The bound is well below the
// message buffer's.
inline constexpr std::size_t longestQuotedToken = 1024 * 1024;

inline std::string quotedToken(const std::string& token) {
  return token.size() <= longestQuotedToken ? token : shortenForMessage(token);
}

// A token read only to be quoted in a message: kept whole up to
// longestQuotedToken bytes, beyond that only its last few kilobytes, so that
// reading it costs bounded memory whatever its length.
class QuotedToken {
 public:
  explicit QuotedToken(std::string head) : kept_(std::move(head)), size_(kept_.size()) {}
  void add(char c) {
    if (size_++ < longestQuotedToken) {
      kept_.push_back(c);
      return;
    }
    tail_.push_back(c);
    if (tail_.size() == 2 * tailKept) tail_.erase(0, tailKept);
  }
  std::size_t size() const { return size_; }
  // The token itself, or its shortened form when it is longer than the bound.
  std::string text() const {
    if (size_ <= longestQuotedToken) return kept_;
    return shortenedForm(kept_, kept_.substr(kept_.size() - 31) + tail_);
  }

 private:
  static constexpr std::size_t tailKept = 4096;
  std::string kept_, tail_;
  std::size_t size_;
};

// printf-style text through one bounded buffer; a longer text is cut.
inline std::string formatMessage(const char* format, std::va_list arguments) {
  static std::vector<char> buffer(messageBufferSize);
  std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
  return buffer.data();
}

// Prints the coloured prefix; ExtraOutput is a presentation error from here on.
inline int printPrefix(int code) {
  switch (code) {
    case Accepted:
      printColoured(colourGreen, "ok ");
      return code;
    case WrongAnswer:
      printColoured(colourRed, "wrong answer ");
      return code;
    case PresentationError:
      printColoured(colourRed, "wrong output format ");
      return code;
    case Fail:
      printColoured(colourRed, "FAIL ");
      return code;
    case ExtraOutput:
      printColoured(colourCyan, "wrong output format ");
      return PresentationError;
    default:
      printColoured(colourYellow, "partially correct (" + std::to_string(code - 5) + ") ");
      return code;
  }
}

// Writes the report file; false when it cannot be created or closed.
inline bool writeReport(int code, const char* message) {
  std::FILE* file = std::fopen(reportFile.c_str(), "w");
  if (file == nullptr) return false;
  if (xmlReport) {
    std::fputs("<?xml version=\"1.0\" encoding=\"windows-1251\"?>", file);
    if (code > 4)
      std::fprintf(file, "<result outcome = \"%s\" pctype = \"%d\">", outcomeNames[5], code - 5);
    else
      std::fprintf(file, "<result outcome = \"%s\">", outcomeNames[code]);
    writeEscaped(file, message);
    std::fputs("</result>\n", file);
  } else {
    std::fputs(message, file);
  }
  return std::fclose(file) == 0;
}

[[noreturn]] inline void exitWith(int exitCode) {
  std::fflush(stdout);
  if (exitHook != nullptr) exitHook(exitCode);
  std::exit(exitCode);
}

}  // namespace detail
}  // namespace umpira

// The global ending is the ending on the contestant's output (defined with
// the stream, below).
[[noreturn]] inline void finish(int outcome, const char* message);
[[noreturn]] inline void finish(int outcome, const std::string& message);

#if defined(__GNUC__)
#define UMPIRA_PRINTF_FORMAT(formatIndex, firstArgument) \
  __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define UMPIRA_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

[[noreturn]] inline void quitf(int outcome, const char* format, ...) UMPIRA_PRINTF_FORMAT(2, 3);
inline void quitf(int outcome, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string message = umpira::detail::formatMessage(format, arguments);
  va_end(arguments);
  finish(outcome, message);
}

// The message is reported verbatim: it is never taken as a format. A plain
// text is not copied unless the condition fails.
inline void ensure(bool condition, const char* message = "") {
  if (!condition) finish(Fail, message);
}
inline void ensure(bool condition, const std::string& message) {
  if (!condition) finish(Fail, message);
}

inline void ensuref(bool condition, const char* format, ...) UMPIRA_PRINTF_FORMAT(2, 3);
inline void ensuref(bool condition, const char* format, ...) {
  if (condition) return;
  std::va_list arguments;
  va_start(arguments, format);
  std::string message = umpira::detail::formatMessage(format, arguments);
  va_end(arguments);
  finish(Fail, message);
}

#include "stream.h"

namespace umpira::detail {

// Settles the outcome a finish on `stream` really ends with: the role check,
// the test for output left after an accepted answer, and the unknown code.
inline void settleOutcome(const InStream& stream, int& code, std::string& message) {
  if (stream.role != Output && code != Fail) {
    message += " (" + stream.streamName + ")";
    code = Fail;
  }
  if (code == Accepted && !outputStream.atEofAfterBlanks()) {
    code = ExtraOutput;
    message = "Extra information in the output file";
  }
  if (code < 0) {
    code = Fail;
    message = "What is the code ??? ";
  }
}

inline void closeStreams() {
  for (InStream* stream : {&inputStream, &outputStream, &answerStream})
    if (stream->handle != nullptr) stream->closeFile();
}

}  // namespace umpira::detail

inline void InStream::finish(int outcome, const char* message) {
  using namespace umpira;
  int code = outcome;
  std::string text = message;
  detail::settleOutcome(*this, code, text);
  code = detail::printPrefix(code);
  if (!reportFile.empty() && !detail::writeReport(code, text.c_str())) {
    // The report file cannot take the verdict, so the console shows the failure.
    reportFile.clear();
    code = detail::printPrefix(Fail);
    text = "Can not write to Result file";
  }
  printColoured(colourNormal, text);
  std::fputc('\n', stdout);
  detail::closeStreams();
  setConsoleColour(colourNormal);
  if (!reportFile.empty()) std::fputs("See file to check exit message\n", stdout);
  detail::exitWith(exitCodeOf(code));
}

inline void InStream::finish(int outcome, const std::string& message) {
  finish(outcome, message.c_str());
}

inline void finish(int outcome, const char* message) {
  outputStream.finish(outcome, message);
}

inline void finish(int outcome, const std::string& message) {
  outputStream.finish(outcome, message);
}
