// What sandbox_launch tells the runner outside the sandbox, in this one
// binary layout, which both are built with.
#pragma once

#include <sys/resource.h>

struct LaunchReport {
  int startErrno = 0;  // non-zero: the program could not be started
  int status = 0;      // as wait4 gives it
  struct rusage usage {};
};
