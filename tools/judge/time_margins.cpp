/*
 * Finds, for each solution and duty, the run closest to changing its verdict, and derives a time
 * limit from those runs. The groups' expectations decide the duty, the duty decides which of two
 * times is the more critical, and the winners become the margins. The suggestion is computed from
 * these margins alone, not from all runs. When it differs from the current limit, the margins are
 * worked out a second time against it to show which would still be close.
 */
#include "time_margins.h"

#include <algorithm>
#include <cmath>

namespace {

TimeDuty dutyOf(const GroupExpectation& group) {
  if (group.permitted.count(Verdict::TimeLimit) == 0) return TimeDuty::Finish;
  if (group.required.count(Verdict::TimeLimit) != 0) return TimeDuty::RunOut;
  return TimeDuty::Either;
}

bool isNear(TimeDuty duty, double ratio) {
  // With a limit of 1000 ms and a factor of 1.5, a run that must finish is near from about 667 ms
  // up, one that must run out of time is near up to 1500 ms, and one that may do either is near
  // between the two.
  const bool nearBelow = ratio >= 1 / kFlipFactor, nearAbove = ratio <= kFlipFactor;
  switch (duty) {
    case TimeDuty::Finish:
      return nearBelow;
    case TimeDuty::RunOut:
      return nearAbove;
    case TimeDuty::Either:
      return nearBelow && nearAbove;
  }
  return false;
}

// How far a time is from the limit, the same either way.
double distanceFromLimit(long cpuMillis, long limitMillis) {
  // With a limit of 1000 ms, 500 and 2000 ms are equally far, since both differ by a factor of
  // two. A time of 0 is raised to 1 because its logarithm would be infinite.
  return std::abs(std::log(std::max(1L, cpuMillis) / static_cast<double>(limitMillis)));
}

// Whether run `a` is nearer to flipping than run `b` (both of `duty`): the
// slowest of those that must finish, the fastest of those that ran out of
// time (or, when none did, the slowest), the nearest of the others.
bool nearerToFlip(TimeDuty duty, long a, long b, long limitMillis) {
  switch (duty) {
    case TimeDuty::Finish:
      return a > b;
    case TimeDuty::RunOut:
      // With a limit of 1000 ms, 1200 is chosen over both 1800 and 900, while 900 is chosen over
      // 700.
      if ((a > limitMillis) != (b > limitMillis)) return a > limitMillis;
      return a > limitMillis ? a < b : a > b;
    case TimeDuty::Either:
      return distanceFromLimit(a, limitMillis) < distanceFromLimit(b, limitMillis);
  }
  return false;
}

void addSolutionMargins(const TimedSolution& solution, const std::vector<PlanGroup>& groups,
                        long limitMillis, std::vector<TimeMargin>& margins) {
  for (TimeDuty duty : {TimeDuty::Finish, TimeDuty::RunOut, TimeDuty::Either}) {
    TimeMargin nearest;
    for (const PlanGroup& group : groups) {
      // A group that the solution's expectation does not name makes at() throw.
      if (dutyOf(solution.expectation->groups.at(group.name)) != duty) continue;
      for (int t = group.first; t <= group.last; ++t) {
        const RunOutcome& run = solution.outcomes->at(t - 1);
        // Test number 0 marks that nothing has been chosen yet. The comparisons are strict, so the
        // earliest test is kept among equals.
        if (nearest.test != 0 && !nearerToFlip(duty, run.cpuMillis, nearest.cpuMillis, limitMillis))
          continue;
        nearest.group = group.name;
        nearest.test = t;
        nearest.cpuMillis = run.cpuMillis;
        nearest.atCap = run.stopped;
      }
    }
    // A duty that none of the solution's tests has adds no margin.
    if (nearest.test == 0) continue;
    nearest.solution = solution.expectation->solution;
    nearest.duty = duty;
    nearest.ratio = static_cast<double>(nearest.cpuMillis) / static_cast<double>(limitMillis);
    nearest.nearLimit = isNear(duty, nearest.ratio);
    margins.push_back(nearest);
  }
}

std::string runText(const TimeMargin& m) {
  return m.solution + "'s " + (m.atCap ? "at least " : "") + std::to_string(m.cpuMillis) +
         " ms on test " + std::to_string(m.test);
}

// The result points into the given vector and is valid only while that stays unchanged; it is null
// when no margin has the duty.
const TimeMargin* extreme(const std::vector<TimeMargin>& margins, TimeDuty duty, bool slowest) {
  const TimeMargin* found = nullptr;
  for (const TimeMargin& m : margins) {
    if (m.duty != duty) continue;
    if (!found || (slowest ? m.cpuMillis > found->cpuMillis : m.cpuMillis < found->cpuMillis))
      found = &m;
  }
  return found;
}

// The smallest multiple of kRoundMillis at least kRoomFactor times the
// slowest run that must finish, when it stays below every run that must run
// out of time.
LimitSuggestion suggestLimit(const std::vector<TimeMargin>& margins) {
  const TimeMargin* slowest = extreme(margins, TimeDuty::Finish, true);
  if (!slowest) return {0, "no solution has to finish any test in time"};
  // A stopped run's time is only a lower bound, so doubling it could still give too small a limit.
  if (slowest->atCap)
    return {0, runText(*slowest) + " reached the cap, so its real time is not known"};
  // A slowest run of 230 ms needs 460, which rounds up to 500; a run of 0 ms still gives 100.
  const long room = kRoomFactor * slowest->cpuMillis;
  const long millis =
      std::max(kRoundMillis, (room + kRoundMillis - 1) / kRoundMillis * kRoundMillis);
  std::string reason = "twice " + runText(*slowest) + ", rounded up to a multiple of " +
                       std::to_string(kRoundMillis) + " ms";
  const TimeMargin* fastestOut = extreme(margins, TimeDuty::RunOut, false);
  // Equality is refused too, as the limit has to lie strictly below the fastest run that must
  // exceed it.
  if (fastestOut && fastestOut->cpuMillis <= millis)
    return {0, "no limit separates them: " + reason + ", is " + std::to_string(millis) +
                   " ms, but " + runText(*fastestOut) + " has to run out of time"};
  if (fastestOut) reason += "; " + runText(*fastestOut) + " stays over it";
  return {millis, reason};
}

}  // namespace

const char* dutyName(TimeDuty duty) {
  switch (duty) {
    case TimeDuty::Finish:
      return "must finish";
    case TimeDuty::RunOut:
      return "must run out of time";
    case TimeDuty::Either:
      return "may do either";
  }
  return "?";
}

TimeMargins measureTimeMargins(const std::vector<TimedSolution>& solutions,
                               const std::vector<PlanGroup>& groups, long limitMillis,
                               long capMillis) {
  TimeMargins result;
  result.limitMillis = limitMillis;
  result.capMillis = capMillis;
  for (const TimedSolution& s : solutions)
    addSolutionMargins(s, groups, limitMillis, result.margins);
  result.suggestion = suggestLimit(result.margins);
  // The nearest test is chosen anew, because both the choice and the ratio depend on the limit.
  if (result.suggestion.millis != 0 && result.suggestion.millis != limitMillis) {
    std::vector<TimeMargin> atSuggestion;
    for (const TimedSolution& s : solutions)
      addSolutionMargins(s, groups, result.suggestion.millis, atSuggestion);
    for (const TimeMargin& m : atSuggestion)
      if (m.nearLimit) result.nearSuggestion.push_back(m);
  }
  return result;
}
