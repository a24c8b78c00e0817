// The valuer's run on tables other than the problem's own: a table that does
// not add up stops it before it reads or prints anything.
#include <gtest/gtest.h>

#include <string>

#include "group_table.h"
#include "test_group.h"
#include "valuer_flow.h"
#include "valuer_test_io.h"

namespace {

struct ValuerRun {
  int status;
  std::string out, messages;
  long inputLeft;  // bytes of the input not read
};

// Runs the valuer on temporary files in place of its three streams and gathers what it left in
// each.
ValuerRun runOn(const GroupTable& table, const std::string& input) {
  MemoryFile in(input), out, messages;
  ValuerRun run;
  run.status = runValuer(table, in.get(), out.get(), messages.get());
  // Taken from the stream's position, so bytes that stdio buffered but did not hand over count as
  // unread.
  run.inputLeft = static_cast<long>(input.size()) - std::ftell(in.get());
  run.out = out.text();
  run.messages = messages.text();
  return run;
}

TEST(ValuerFlow, ATableThatDoesNotAddUpEndsWithStatus43BeforeReading) {
  GroupTable wrongTotal(1, 60);
  // The groups cover tests 1 to 20 without a gap, but 50 + 40 gives only 90 points.
  wrongTotal.addGroup(TestGroup(AllOrNothing, 1, 10, 50, ""), 0);
  wrongTotal.addGroup(TestGroup(AllOrNothing, 11, 20, 40, ""), 0);
  GroupTable withGap(0, 0);
  // Here the points do come to 100, but test 11 belongs to no group.
  withGap.addGroup(TestGroup(AllOrNothing, 1, 10, 50, ""), 0);
  withGap.addGroup(TestGroup(AllOrNothing, 12, 21, 50, ""), 0);

  const GroupTable noGroups(1, 60);

  const std::string input = ejudgeResults(20);
  const GroupTable* tables[] = {&wrongTotal, &withGap, &noGroups};
  for (const GroupTable* table : tables) {
    const ValuerRun run = runOn(*table, input);
    EXPECT_EQ(run.status, 43);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.messages, "");
    // The untouched input is what shows that the table is checked before the first read.
    EXPECT_EQ(run.inputLeft, static_cast<long>(input.size()));
  }
}

TEST(ValuerFlow, PrintsTheScoreOfAnyTableThatAddsUp) {
  GroupTable table(1, 50);
  table.addGroup(TestGroup(PerTest, 1, 3, 50, ""), 0);
  // The list's own sum, 20 + 30, is expected to replace the 30 given as the score.
  table.addGroup(TestGroup(PerTestList, 4, 5, 30, "20 30"), 1);
  EXPECT_EQ(table.groups[1].score, 50);

  const ValuerRun all = runOn(table, ejudgeResults(5));
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(all.out, "100");
  EXPECT_EQ(all.messages, "");

  // Test 1 earns 16 of the 50, so 34 stays below the threshold.
  const ValuerRun missingFirst = runOn(table, ejudgeResults(5, {1}));
  EXPECT_EQ(missingFirst.status, 0);
  EXPECT_EQ(missingFirst.out, "34");

  // The count promises 5 tests but one line follows; a score of 0 is still printed.
  const ValuerRun unreadable = runOn(table, "5\n0 0 0\n");
  EXPECT_EQ(unreadable.status, 0);
  EXPECT_EQ(unreadable.out, "0");
  EXPECT_EQ(unreadable.messages, "can`t read check result\n! ejudge check result wasn`t read");
}

}  // namespace
