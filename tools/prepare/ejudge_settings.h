// The rules ejudge puts on what problem.cfg says about the problem: the names
// it accepts and the wall-clock limit it would otherwise choose itself.
#pragma once

#include <string_view>

// Whether ejudge accepts `name` as a problem's internal_name, which must also
// be the problem directory's own name: a letter first, then letters, digits,
// '_', '.' and '-'.
bool isInternalName(std::string_view name);

// Whether `name` can stand as short_name, the problem's label in the contest
// ("A"): letters, digits, '_', '.' and '-', so it needs no quoting.
bool isShortName(std::string_view name);

// real_time_limit in whole seconds for a CPU time limit: three times the
// limit, and at least two seconds above it, so that a loaded judging machine
// does not turn a solution within its CPU time into a wall-clock failure.
int defaultRealTimeLimitSeconds(int timeLimitMillis);
