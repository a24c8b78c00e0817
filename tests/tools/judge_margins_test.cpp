// The time margins on made-up timings: which run of each solution is
// nearest to flipping, when it counts as near, and the suggested limit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "margins_report.h"
#include "time_margins.h"

namespace {

// Three ways a solution can stand to the limit, in two groups of two tests.
const char kExpectations[] =
    "fast small permit OK\n"
    "fast large permit OK\n"
    "fast score 100\n"
    "slow small permit OK\n"
    "slow large permit OK,TL require TL\n"
    "slow score 50\n"
    "maybe small permit OK\n"
    "maybe large permit OK,TL\n"
    "maybe score 50-100\n";

// Each list holds one time for each test the two groups cover, tests 1 and 2 in small, 3 and 4 in
// large.
struct Timings {
  std::vector<long> fast, slow, maybe;  // CPU ms of tests 1 to 4
};

// Turns the timings into run outcomes, pairs each solution's row with its parsed expectations and
// hands both to measureTimeMargins. Every outcome says Ok, even past the limit, so what the tests
// vary is the CPU time and whether the run was stopped.
TimeMargins marginsFor(const Timings& timings, long limit, long cap) {
  std::istringstream text(kExpectations);
  // Parsed on the first call only. Being static, it outlives the call, as do the outcomes below,
  // so the pointers put into solutions do not dangle on return.
  static const Expectations e =
      parseExpectations(text, "made-up", {PlanGroup{"small", 1, 2}, PlanGroup{"large", 3, 4}});
  static std::vector<std::vector<RunOutcome>> outcomes;
  // The rows of the previous call are still here; clearing them also ends the use of pointers
  // taken to them then.
  outcomes.clear();
  // The order has to be that of kExpectations, since rows and solutions are matched by index
  // alone.
  for (const auto* times : {&timings.fast, &timings.slow, &timings.maybe}) {
    outcomes.emplace_back();
    // A run at the cap was stopped there.
    for (long ms : *times) outcomes.back().push_back({Verdict::Ok, ms, 1000, "", ms >= cap});
  }
  // Pointers into outcomes are taken only once all three rows are in: a growing vector may move
  // its elements.
  std::vector<TimedSolution> solutions;
  for (size_t s = 0; s < 3; ++s) solutions.push_back({&e.solutions[s], &outcomes[s]});
  return measureTimeMargins(solutions, e.groups, limit, cap);
}

// "solution duty test ms [cap] [near]" for every margin.
std::vector<std::string> summaries(const TimeMargins& t) {
  std::vector<std::string> lines;
  for (const TimeMargin& m : t.margins)
    lines.push_back(m.solution + " " + dutyName(m.duty) + " " + std::to_string(m.test) + " " +
                    std::to_string(m.cpuMillis) + (m.atCap ? " cap" : "") +
                    (m.nearLimit ? " near" : ""));
  return lines;
}

TEST(TimeMargins, NearestRunsAndTheSuggestedLimit) {
  const struct {
    const char* what;
    Timings timings;
    // In the order of the expectations, and for one solution must finish, must run out of time,
    // may do either; a duty the solution does not have gives no entry.
    std::vector<std::string> margins;
    // 0 when there is nothing to suggest; the reason then says why.
    long suggested;
    const char* reasonPart;
  } cases[] = {
      {"clear of the limit; the nearest of either duty is the one nearest in ratio",
       {{5, 10, 120, 90}, {20, 30, 2400, 3000}, {10, 10, 1600, 700}},
       {"fast must finish 3 120", "slow must finish 2 30", "slow must run out of time 3 2400",
        "maybe must finish 1 10", "maybe may do either 4 700 near"},
       300,
       "twice fast's 120 ms on test 3, rounded up to a multiple of 100 ms; slow's 2400 ms on "
       "test 3 stays over it"},
      {"a run that must finish near the limit; the other reached the cap",
       {{5, 10, 700, 90}, {20, 30, 3000, 3000}, {10, 10, 10, 10}},
       {"fast must finish 3 700 near", "slow must finish 2 30",
        "slow must run out of time 3 3000 cap", "maybe must finish 1 10",
        "maybe may do either 3 10"},
       1400,
       "slow's at least 3000 ms on test 3 stays over it"},
      {"nothing ran out of time where it must: the slowest is shown, near",
       {{5, 10, 20, 20}, {20, 30, 900, 400}, {10, 10, 10, 10}},
       {"fast must finish 3 20", "slow must finish 2 30", "slow must run out of time 3 900 near",
        "maybe must finish 1 10", "maybe may do either 3 10"},
       100,
       "slow's 900 ms on test 3 stays over it"},
      {"no limit separates them",
       {{5, 10, 600, 90}, {20, 30, 1100, 2000}, {10, 10, 10, 10}},
       {"fast must finish 3 600", "slow must finish 2 30", "slow must run out of time 3 1100 near",
        "maybe must finish 1 10", "maybe may do either 3 10"},
       0,
       "no limit separates them: twice fast's 600 ms on test 3, rounded up to a multiple of 100 "
       "ms, is 1200 ms, but slow's 1100 ms on test 3 has to run out of time"},
      {"a run that must finish reached the cap",
       {{5, 10, 3000, 90}, {20, 30, 3000, 3000}, {10, 10, 10, 10}},
       {"fast must finish 3 3000 cap near", "slow must finish 2 30",
        "slow must run out of time 3 3000 cap", "maybe must finish 1 10",
        "maybe may do either 3 10"},
       0,
       "fast's at least 3000 ms on test 3 reached the cap"},
  };
  for (const auto& c : cases) {
    // With the cap at 3000, a time of 3000 in the table is a stopped run, known only as "at least
    // 3000 ms".
    const TimeMargins t = marginsFor(c.timings, 1000, 3000);
    EXPECT_EQ(summaries(t), c.margins) << c.what;
    EXPECT_EQ(t.suggestion.millis, c.suggested) << c.what;
    EXPECT_NE(t.suggestion.reason.find(c.reasonPart), std::string::npos)
        << c.what << ": " << t.suggestion.reason;
  }
}

// Both ends count as near: 1000 / 1.5 is 666.7, so 666 is clear and 667 near, while 1500 is near
// and 1501 clear.
TEST(TimeMargins, NearMeansWithinAFactorOfOneAndAHalf) {
  const struct {
    long finish, runOut, either;
    bool finishNear, runOutNear, eitherNear;
  } cases[] = {
      {666, 1501, 665, false, false, false},
      {667, 1500, 667, true, true, true},
      {1000, 1001, 1500, true, true, true},
      {1200, 3000, 1501, true, false, false},
  };
  for (const auto& c : cases) {
    // The other runs take 1 ms, far from the limit, so the time under test is the nearest of its
    // duty.
    const TimeMargins t =
        marginsFor({{1, 1, c.finish, 1}, {1, 1, c.runOut, 1}, {1, 1, 1, c.either}}, 1000, 3000);
    // fast has one margin, slow and maybe two each, so 0, 2 and 4 are those of the large group.
    // The indexing below needs all five.
    ASSERT_EQ(t.margins.size(), 5u);
    EXPECT_EQ(t.margins[0].nearLimit, c.finishNear) << c.finish;
    EXPECT_EQ(t.margins[2].nearLimit, c.runOutNear) << c.runOut;
    EXPECT_EQ(t.margins[4].nearLimit, c.eitherNear) << c.either;
  }
}

// Doubling comes before rounding: 50 gives 100, already round, while 51 gives 102 and so 200; 1234
// gives 2468 and so 2500.
TEST(TimeMargins, SuggestionsAreRoundAndAtLeastTwiceTheSlowest) {
  const struct {
    long slowest, suggested;
  } cases[] = {{1, 100}, {50, 100}, {51, 200}, {150, 300}, {151, 400}, {1234, 2500}};
  for (const auto& c : cases) {
    // slow's 10000 ms lies above the largest suggestion, 2500, so it never rules one out, and the
    // cap of 30000 keeps every run a finished one.
    const TimeMargins t =
        marginsFor({{1, 1, c.slowest, 1}, {1, 1, 10000, 10000}, {1, 1, 1, 1}}, 1000, 30000);
    EXPECT_EQ(t.suggestion.millis, c.suggested) << c.slowest;
  }
}

// The suggestion moves only maybe into the near range: 1600 / 1200 is 1.33, while fast's 600 ms
// and slow's 2400 ms are each a factor of 2 away.
TEST(TimeMargins, TheReportListsNearRunsAtTheLimitAndAtTheSuggestion) {
  // At 1000 ms maybe's 1600 ms is clear; at the suggested 1200 ms it is near.
  const TimeMargins t =
      marginsFor({{5, 10, 600, 90}, {20, 30, 2400, 3000}, {10, 10, 1600, 1700}}, 1000, 3000);
  EXPECT_EQ(t.suggestion.millis, 1200);
  // The whole text is compared, column padding included, so a change in wording or widths shows
  // here.
  EXPECT_EQ(marginsText(t),
            "Time margins against the limit of 1000 ms (CPU time; runs measured up to 3000 ms):\n"
            "solution  must finish           must run out of time    may do either\n"
            "fast      600 ms, test 3 (60%)  -                       -\n"
            "slow      30 ms, test 2 (3%)    2400 ms, test 3 (240%)  -\n"
            "maybe     10 ms, test 1 (1%)    -                       1600 ms, test 3 (160%)\n"
            "\n"
            "No verdict is within a factor of 1.5 of the limit.\n"
            "\n"
            "Suggested time limit: 1200 ms (twice fast's 600 ms on test 3, rounded up to a "
            "multiple of 100 ms; slow's 2400 ms on test 3 stays over it).\n"
            "At 1200 ms these would be near it:\n"
            "  maybe, large, test 3: 1600 ms, 133% of 1200 ms (may do either)\n");
}

}  // namespace
