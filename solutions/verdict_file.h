// Writing the verdict file "quelmar.out", which openTestStreams opened as
// standard output. Every line and the close are checked: a full disk must end
// the run with a message and a failure status, never leave a short file
// behind a status of 0.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "problem_contract.h"
#include "test_file.h"

[[noreturn]] inline void stopOnVerdictWriteError() {
  test_file_checks::stop("cannot write the verdict file %s: %s", kVerdictFileName,
                         std::strerror(errno));
}

inline void writeVerdict(bool accepted) {
  if (std::puts(accepted ? "OK" : "WA") == EOF) stopOnVerdictWriteError();
}

// Flushes and closes the verdict file; returns the status of a run whose
// every verdict reached the file.
inline int closeVerdictFile() {
  if (std::fclose(stdout) != 0) stopOnVerdictWriteError();
  return 0;
}
