// What every tool's main does around its work: the tool answers an interrupt
// by ending the runs it has going (live_runs.h), and an error it meets ends
// it with a message on standard error, after what it printed so far.
#pragma once

#include <functional>

// Calls `work` and returns its exit status. An exception escaping it is told
// as `prefix` and its message, on a line of its own, and gives `errorStatus`.
int runTool(const char* prefix, int errorStatus, const std::function<int()>& work);
