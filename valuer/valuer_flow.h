// What the valuer does from start to end, on any group table and any streams.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "check_results.h"
#include "group_table.h"
#include "problem_contract.h"
#include "test_group.h"

// The groups of this problem: test 1 is worth nothing, tests 2-11 and 12-27
// are all-or-nothing, and tests 28-35 score per test once both of those passed.
inline GroupTable buildProblemTable(std::FILE* messages = stderr) {
  GroupTable table(1, 60);
  table.addGroup(TestGroup(AllOrNothing, 1, 1, 0, ""), 0, messages);
  table.addGroup(TestGroup(AllOrNothing, 2, 11, 30, ""), 0, messages);
  table.addGroup(TestGroup(AllOrNothing, 12, 27, 30, ""), 0, messages);
  table.addGroup(TestGroup(PerTest, 28, 35, 40, ""), 1, messages);
  return table;
}

// A score that did not reach ejudge in full must fail the check, not stand
// as a score: this is the status to end with after a failed write.
inline int reportScoreNotWritten(std::FILE* messages) {
  std::fprintf(messages, "! cannot write the score: %s\n", std::strerror(errno));
  return kValuerWriteFailure;
}

// Only the score reaches out, with no newline; every diagnostic goes to messages.
inline int runValuer(const GroupTable& table, std::FILE* in, std::FILE* out, std::FILE* messages) {
  // A table that does not add up to the full score fails the check in ejudge.
  if (!table.check(kFullScore)) return kValuerBrokenTable;
  const CheckResults results(in, messages);
  if (std::fprintf(out, "%d", table.totalScore(results, messages)) < 0 || std::fflush(out) != 0)
    return reportScoreNotWritten(messages);
  return kValuerScored;
}
