// How close each solution's CPU times come to the time limit, measured on
// runs that may go on past the limit up to a cap, and the limit that keeps
// every expectation clear of it.
//
// A solution's test has one of three duties, from its group's expectation:
// finish in time (TL is not permitted), run out of time (TL is required), or
// either (TL is permitted). Each solution shows, per duty, the test nearest
// to flipping: the slowest it must finish, the fastest of those it ran out
// of time on, and the one of either duty nearest to the limit.
#pragma once

#include <string>
#include <vector>

#include "expectations.h"
#include "verdict.h"

// A verdict this close to the limit (within this factor of it, either way)
// may change from one run to the next.
constexpr double kFlipFactor = 1.5;
// Runs are measured up to this many times the limit before they are stopped.
constexpr long kMeasureCapFactor = 3;
// A suggested limit leaves the solutions that must finish this much room.
constexpr long kRoomFactor = 2;
// Suggested limits are whole multiples of this many milliseconds.
constexpr long kRoundMillis = 100;

enum class TimeDuty { Finish, RunOut, Either };

struct TimeMargin {
  std::string solution;
  TimeDuty duty = TimeDuty::Finish;
  std::string group;
  int test = 0;
  long cpuMillis = 0;
  bool atCap = false;  // stopped before it ended: took cpuMillis or more
  double ratio = 0;    // cpuMillis / limit
  bool nearLimit = false;
};

struct LimitSuggestion {
  long millis = 0;     // 0: no limit separates them
  std::string reason;  // how it was found, or why there is none
};

struct TimeMargins {
  long limitMillis = 0;
  long capMillis = 0;
  std::vector<TimeMargin> margins;  // by solution, then Finish, RunOut, Either
  LimitSuggestion suggestion;
  // The margins again at the suggested limit, where one is near it.
  std::vector<TimeMargin> nearSuggestion;
};

// One solution's runs (test k at index k - 1) and what it is expected to do.
struct TimedSolution {
  const SolutionExpectation* expectation;
  const std::vector<RunOutcome>* outcomes;
};

TimeMargins measureTimeMargins(const std::vector<TimedSolution>& solutions,
                               const std::vector<PlanGroup>& groups, long limitMillis,
                               long capMillis);

// "must finish", "must run out of time", "may do either".
const char* dutyName(TimeDuty duty);
