// How a program starts: a checker binds its three files from the command
// line, a generator seeds rnd from its arguments, a validator reads standard
// input strictly. Also binding a stream to a file, the help text and setName.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "outcome.h"
#include "platform.h"
#include "random.h"
#include "stream.h"

// The --help text prints this title, so setName must run before the command line is registered for
// a chosen name to appear there.
inline std::string checkerTitle = "untitled checker";

namespace umpira {

inline constexpr const char* version = "0.6.4";
inline constexpr const char* projectAddress = "https://quelmar.example.org/umpira";
inline constexpr const char* authorship = "by the quelmar package team";

// The size must match the number of strings: a spare element would be a null pointer, which the
// loop in printHelpAndExit would hand to printf's %s.
inline const char* const releaseNotes[20] = {
    "One header, umpira.h, is all a checker, validator or generator includes",
    "Every global is an inline variable: a one-file program links without a library",
    "Verdict line, report file and exit code come from one ending operation",
    "Partially correct outcomes with their value in the exit code and the XML report",
    "XML report files with escaping of markup characters and control bytes",
    "A report file that cannot be written is reported as a failure on the console",
    "Data left after an accepted answer is reported as a presentation error",
    "Reading errors in the jury's files name the file and end as a failure",
    "Strict reading for validators: blanks and line ends must stand exactly in place",
    "Strict reading ends only at the true end of the input: 0x1A and 0xFF are data",
    "Lenient reading for checkers: LF, CR LF, Ctrl-Z and the end of file end a line",
    "Input and answer files that are missing read as empty files",
    "Files are read in untranslated byte mode on every platform",
    "Bytes are read without taking the stream's lock on every byte",
    "48-bit random generator seeded from the whole command line of a generator",
    "Draws of next(n) reject values beyond the last whole block of n",
    "shuffle draws one value per element after the first, from rnd",
    "srand() and rand() end the run with a failure that names the way to go",
    "startTest sends standard output to the file of a test number",
    "Colours through the console API on Windows, escape sequences on terminals"};

namespace detail {
inline const char* const usage =
    "<input-file> <output-file> <answer-file> [<report-file> [<-appes>]]";

[[noreturn]] inline void printHelpAndExit() {
  setConsoleColour(colourCyan);
  std::printf("UMPIRA %s, %s %s\n", version, projectAddress, authorship);
  std::printf("Checker name: \"%s\"\n", checkerTitle.c_str());
  setConsoleColour(colourNormal);
  std::printf("\n");
  std::printf("Latest features: \n");
  for (const char* note : releaseNotes) std::printf("*) %s\n", note);
  std::printf("\n");
  std::printf("Program must be run with the following arguments: \n");
  std::printf("    %s\n\n", usage);
  exitWith(0);
}
}  // namespace detail
}  // namespace umpira

inline void InStream::closeFile() {
  // An open stream can still have no handle, when its input or answer file was missing, so both
  // are tested before fclose.
  if (isOpen && handle != nullptr) std::fclose(handle);
  handle = nullptr;
  isOpen = false;
  forgetPosition();
}

// Both open and attach end here, having cleared isOpen so that the first block is passed over. A
// later call on a named file closes it and reads again from the start, while a stream bound by
// attach fails instead.
inline void InStream::reopen() {
  if (isOpen) {
    if (isStandard) finish(Fail, "Can't reset standard handle");
    closeFile();
  }
  if (!isStandard) {
    // Only a missing Output file ends the run. A missing Input or Answer leaves the handle null,
    // and refill then reports the end of data at once, so the stream reads as empty.
    handle = std::fopen(streamName.c_str(), "rb");
    if (handle == nullptr && role == Output)
      finish(PresentationError, "File not found: \"" + streamName + "\"");
  }
  isOpen = true;
  if (handle != nullptr) umpira::platform::useByteMode(handle);
  forgetPosition();  // the new file's reading starts afresh
}

inline void InStream::open(const std::string& name, StreamRole newRole) {
  isOpen = false;
  streamName = name;
  isStandard = false;
  role = newRole;
  handle = nullptr;
  reopen();
}

// Any handle given here is read as it is; having no file name to open again,
// it is never reopened, like the standard streams.
inline void InStream::attach(std::FILE* standardStream, StreamRole newRole) {
  // Must be false before reopen runs, because isStandard is set below and reopen refuses an open
  // standard stream.
  isOpen = false;
  streamName = "untitled";
  if (standardStream == stdin) streamName = "stdin";
  if (standardStream == stdout) streamName = "stdout";
  if (standardStream == stderr) streamName = "stderr";
  isStandard = true;
  handle = standardStream;
  role = newRole;
  reopen();
}

inline void registerCheckerCommandLine(int argc, const char* const argv[]) {
  using namespace umpira::detail;
  // Comes before the count check, since a lone --help gives argc 2, which that check would refuse.
  if (argc > 1 && std::string(argv[1]) == "--help") printHelpAndExit();
  // argc includes the program name: 4 means the three files, 5 adds a report file, 6 adds the XML
  // switch.
  if (argc < 4 || argc > 6)
    finish(Fail, std::string("Program must be run with the following arguments: ") + usage +
                     "\nUse \"--help\" to get help information");
  // The report settings are in place before any stream is opened, because opening a missing output
  // file ends the run from inside open.
  reportFile.clear();
  xmlReport = false;
  if (argc >= 5) {
    if (argc == 6 && std::string(argv[5]) != "-appes" && std::string(argv[5]) != "-APPES")
      finish(Fail, std::string("Program must be run with the following arguments: ") + usage);
    reportFile = argv[4];
    xmlReport = argc == 6;
  }
  inputStream.open(argv[1], Input);
  outputStream.open(argv[2], Output);
  answerStream.open(argv[3], Answer);
}

// The variable arguments must be exactly count pointers to C strings; va_arg cannot check their
// number or type.
inline void registerCheckerFiles(int count, ...) {
  if (count < 3 || count > 5)
    finish(Fail, std::string("Program must be run with the following arguments: ") +
                     umpira::detail::usage);
  // The null fills the place of the program name, so three names become argc 4 with the input file
  // at index 1.
  std::vector<const char*> arguments{nullptr};
  std::va_list names;
  va_start(names, count);
  for (int i = 0; i < count; ++i) arguments.push_back(va_arg(names, const char*));
  va_end(names);
  registerCheckerCommandLine(count + 1, arguments.data());
}

// The seed depends on every byte of every argument and on where each ends.
inline void registerGen(int argc, const char* const argv[]) {
  // With no arguments the loop is skipped and the seed is the low 48 bits of defaultSeed,
  // 0x96344BF00A53. The program's own name at index 0 never counts.
  std::uint64_t s = random_t::defaultSeed;
  for (int i = 1; i < argc; ++i) {
    for (const char* p = argv[i]; *p != '\0'; ++p) {
      // Going through signed char gives the same seed whether plain char is signed or not: byte
      // 0xFF becomes 0xFFFFFFFF, widened to 64 bits without further sign extension.
      auto c = static_cast<std::uint64_t>(static_cast<std::uint32_t>(static_cast<signed char>(*p)));
      s = s * (c * random_t::multiplier) + 11;
    }
    // Added once per argument, even an empty one, so passing "" changes the seed. The division is
    // whole: 25214903917 / 11 gives 2292263992.
    s += random_t::multiplier / 11;
  }
  // The arithmetic above wraps modulo 2^64; keeping the low 48 bits gives the same result as
  // working modulo 2^48 throughout.
  rnd.seed = s & random_t::mask;
}

inline void registerValidation() {
  inputStream.attach(stdin, Input);
  // attach leaves strictMode alone, so it is set here; from then on 0xFF and 0x1A count as data.
  inputStream.strictMode = true;
}

// Declared apart from its body because GCC does not accept a trailing attribute on a function
// definition.
inline void setName(const char* format, ...) UMPIRA_PRINTF_FORMAT(1, 2);
inline void setName(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  checkerTitle = umpira::detail::formatMessage(format, arguments);
  va_end(arguments);
}

// Everything printed from now on goes to the file named by the test number.
inline void startTest(int test) {
  std::string name = std::to_string(test);
  std::fflush(stdout);
  // The name is the bare number, so test 7 writes to "7" in the current directory, and mode w
  // empties a file already there.
  std::freopen(name.c_str(), "wt", stdout);
}
