/*
 * Exceptions derived from std::exception become a message and a status, including one thrown while
 * the interrupt handling is set up.
 */
#include "tool_main.h"

#include <cstdio>
#include <exception>

#include "live_runs.h"

int runTool(const char* prefix, int errorStatus, const std::function<int()>& work) {
  try {
    live_runs::endRunsOnInterrupt();
    return work();
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s%s\n", prefix, error.what());
    return errorStatus;
  }
}
