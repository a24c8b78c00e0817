// The few places where the library touches the operating system: whether a
// file is a terminal, replacing a file in one step, untranslated byte mode,
// and the colour of the console behind standard output.
#pragma once

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

// Marks the paths that build a failure's message: kept out of the readers'
// loops, so that those stay small.
#if defined(__GNUC__)
#define UMPIRA_COLD __attribute__((cold, noinline))
#else
#define UMPIRA_COLD
#endif

namespace umpira::platform {

// A terminal is a person typing: the readers ask it for no byte ahead.
inline bool isTerminal(std::FILE* file) {
#ifdef _WIN32
  return _isatty(_fileno(file)) != 0;
#else
  return isatty(fileno(file)) != 0;
#endif
}

// Whether `path` names something other than a plain file: a link, a device
// or a pipe, which is written through rather than replaced (replacing it
// would put a file in the place of the link or the device). Windows paths
// are taken as plain files.
inline bool isSpecialFile([[maybe_unused]] const char* path) {
#ifdef _WIN32
  return false;
#else
  struct stat status;
  return lstat(path, &status) == 0 && !S_ISREG(status.st_mode);
#endif
}

// Puts the file `from` in the place of `to`, in one step, whether or not
// `to` exists.
inline bool replaceFile(const char* from, const char* to) {
#ifdef _WIN32
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
#else
  return std::rename(from, to) == 0;
#endif
}

// CR and LF must reach the readers as they are in the file.
inline void useByteMode([[maybe_unused]] std::FILE* file) {
#ifdef _WIN32
  _setmode(_fileno(file), _O_BINARY);
#endif
}

#ifdef _WIN32
inline HANDLE consoleOfStandardOutput() {
  static const HANDLE console = [] {
    HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
  }();
  return console;
}
#else
// Escape sequences go only to a terminal, and never when NO_COLOR is set.
inline bool standardOutputTakesColour() {
  static const bool takes = isatty(fileno(stdout)) && std::getenv("NO_COLOR") == nullptr;
  return takes;
}

inline const char* escapeSequenceOf(int attribute) {
  switch (attribute) {
    case 10:
      return "\033[92m";
    case 11:
      return "\033[96m";
    case 12:
      return "\033[91m";
    case 14:
      return "\033[93m";
    default:
      return "\033[0m";
  }
}
#endif

// Sets a console text attribute (7 light grey, 10 green, 11 cyan, 12 red,
// 14 yellow); a file or a pipe behind standard output gets no bytes from it.
inline void setConsoleColour(int attribute) {
#ifdef _WIN32
  if (HANDLE console = consoleOfStandardOutput()) {
    std::fflush(stdout);
    SetConsoleTextAttribute(console, static_cast<WORD>(attribute));
  }
#else
  if (standardOutputTakesColour()) std::fputs(escapeSequenceOf(attribute), stdout);
#endif
}

}  // namespace umpira::platform
