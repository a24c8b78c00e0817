// The part of the process runner that the sandbox builds on: a child with
// more said about how it starts than a ProcessSpec says.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <vector>

#include "process_run.h"

struct ChildOptions {
  // Descriptors the program inherits, at their numbers, besides its three
  // streams; every other one is closed.
  std::vector<int> keptDescriptors;
  // Called in this process once the child is started, before the wait.
  std::function<void(pid_t)> started;
};

// runProcess without the sandbox and without the wait for an interrupt's end.
ProcessEnd runChild(const ProcessSpec& spec, const ChildOptions& options);

// Fills in the CPU time and peak memory of `end` from what wait4 gave.
void recordUsage(const struct rusage& usage, ProcessEnd& end);
