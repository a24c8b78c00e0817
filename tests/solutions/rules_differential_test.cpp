// Many small random tests: the brute-force rule and the three sweep
// variants must give every answer the verdict of the naive model, and the
// sweeps must accept every correct reference and reject every wrong one.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "brute_verdict.h"
#include "judging_sweep.h"
#include "naive_containment.h"
#include "right_end_finders.h"
#include "run_program.h"

namespace {

// Draws random segment files and compares the verdicts of several judges with naive::isCorrect,
// segment by segment. toTestFile and bruteVerdicts repack the same vectors for the two kinds of
// judge: the sweeps get the 0-based numbers as they are, the brute-force rule gets 1-based ones.
// The first test keeps the reference that randomTest gives, the second overwrites it with random
// claims, and the third sends the text from describe through four programs. Fixed seeds start the
// generators alike in each run, and a failed comparison prints the whole input.
struct Shape {
  int maxN;
  int span;  // width of the stretch of the line the ends are drawn from
  // Rounds of this shape in each test that loops over kShapes: 1500 + 1500 + 300 = 3300 files per
  // test.
  int tests;
};
// Crowded short stretches give shared ends and touching segments; wider
// ones give deeper nesting and several minimal containers.
const std::vector<Shape> kShapes = {{6, 6, 1500}, {12, 10, 1500}, {40, 60, 300}};

// The segments set n, so claimed and reference must hold at least that many entries; a shorter
// list would be read past its end.
std::unique_ptr<TestFile> toTestFile(const std::vector<Segment>& segments,
                                     const std::vector<int>& claimed,
                                     const std::vector<int>& reference) {
  auto test = std::make_unique<TestFile>();
  test->n = static_cast<int>(segments.size());
  test->segments = segments;
  for (int i = 0; i < test->n; ++i) {
    test->claimed[i] = claimed[i];
    test->reference[i] = reference[i];
  }
  return test;
}

struct SweepResult {
  VerdictFlags claimedOK{}, referenceOK{};
};

// Finder cannot be deduced from the argument, so callers name it. One judgeAnswerLists call fills
// the flags of both lists.
template <class Finder>
std::unique_ptr<SweepResult> sweep(const TestFile& test) {
  auto result = std::make_unique<SweepResult>();
  judgeAnswerLists<Finder>(test, result->claimedOK, result->referenceOK);
  return result;
}

// sol_brute's storage: ends by segment number, answers as written.
std::vector<bool> bruteVerdicts(const std::vector<Segment>& segments,
                                const std::vector<int>& claimed,
                                const std::vector<int>& reference) {
  const int n = static_cast<int>(segments.size());
  // Ends move to slots 1 to n and slot 0 stays unused, while c and r keep 0-based slots with each
  // value raised by one. A claimed[0] of 2 becomes c[0] = 3, and left[3] is where that same
  // segment's left end is stored.
  std::vector<int> left(n + 1), right(n + 1), c(n), r(n);
  for (int i = 0; i < n; ++i) {
    left[i + 1] = segments[i].l;
    right[i + 1] = segments[i].r;
    c[i] = claimed[i] + 1;
    r[i] = reference[i] + 1;
  }
  // The test gets raw pointers into the local vectors, so these must not be resized before the
  // last bruteAccepts call. left and right have the same type: the compiler would not notice them
  // swapped.
  const BruteTest test{n, left.data(), right.data(), c.data(), r.data()};
  std::vector<bool> out;
  for (int i = 0; i < n; ++i) out.push_back(bruteAccepts(test, i));
  return out;
}

std::string describe(const naive::RandomTest& t) {
  return naive::testFileText(t.segments, t.claimed, t.reference);
}

TEST(VerdictRules, AllFullRulesMatchTheNaiveModelWithACorrectReference) {
  std::mt19937 random(2024);
  for (const Shape& shape : kShapes) {
    for (int round = 0; round < shape.tests; ++round) {
      const naive::RandomTest t = naive::randomTest(random, shape.maxN, shape.span);
      const auto test = toTestFile(t.segments, t.claimed, t.reference);
      const auto tree = sweep<TreeMinFinder>(*test);
      const auto array = sweep<ArrayMinFinder>(*test);
      const auto walk = sweep<ListWalkMinFinder>(*test);
      const std::vector<bool> brute = bruteVerdicts(t.segments, t.claimed, t.reference);
      for (int i = 0; i < test->n; ++i) {
        // Worked out from the claimed answer alone, so one value serves all four judges.
        const bool expected = naive::isCorrect(t.segments, i, t.claimed[i]);
        ASSERT_EQ(brute[i], expected) << "sol_brute, segment " << i + 1 << "\n" << describe(t);
        ASSERT_EQ(tree->claimedOK[i], expected) << "tree, segment " << i + 1 << "\n" << describe(t);
        ASSERT_EQ(array->claimedOK[i], expected) << "array, segment " << i + 1 << "\n"
                                                 << describe(t);
        ASSERT_EQ(walk->claimedOK[i], expected) << "walk, segment " << i + 1 << "\n" << describe(t);
        ASSERT_TRUE(tree->referenceOK[i] && array->referenceOK[i] && walk->referenceOK[i])
            << "correct reference rejected, segment " << i + 1 << "\n"
            << describe(t);
      }
    }
  }
}

TEST(VerdictRules, SweepsJudgeAnyReferenceByTheFullRule) {
  std::mt19937 random(99);
  for (const Shape& shape : kShapes) {
    for (int round = 0; round < shape.tests; ++round) {
      naive::RandomTest t = naive::randomTest(random, shape.maxN, shape.span);
      // Draw a reference of any kind, wrong ones included.
      for (int i = 0; i < static_cast<int>(t.segments.size()); ++i)
        t.reference[i] = naive::randomClaim(random, t.segments, i, t.reference[i]);
      // Built after the reference is replaced, because toTestFile copies the lists.
      const auto test = toTestFile(t.segments, t.claimed, t.reference);
      const auto tree = sweep<TreeMinFinder>(*test);
      const auto array = sweep<ArrayMinFinder>(*test);
      const auto walk = sweep<ListWalkMinFinder>(*test);
      for (int i = 0; i < test->n; ++i) {
        const bool expected = naive::isCorrect(t.segments, i, t.reference[i]);
        ASSERT_EQ(tree->referenceOK[i], expected) << "tree, segment " << i + 1 << "\n"
                                                  << describe(t);
        ASSERT_EQ(array->referenceOK[i], expected) << "array, segment " << i + 1 << "\n"
                                                   << describe(t);
        ASSERT_EQ(walk->referenceOK[i], expected) << "walk, segment " << i + 1 << "\n"
                                                  << describe(t);
      }
    }
  }
}

// The same comparison through the built programs, reader and output included.
TEST(VerdictRules, BuiltProgramsWriteTheNaiveVerdicts) {
  using namespace testing_support;
  std::mt19937 random(5);
  for (int round = 0; round < 25; ++round) {
    const naive::RandomTest t = naive::randomTest(random, 30, 40);
    std::string expected;
    for (int i = 0; i < static_cast<int>(t.segments.size()); ++i)
      expected += naive::isCorrect(t.segments, i, t.claimed[i]) ? "OK\n" : "WA\n";
    for (const char* program : {"sol_brute", "sol_sweep", "sol_sweep_b", "sol_sweep_c"}) {
      // A new folder for each program, so an output file left by one cannot pass for the next
      // one's.
      TempDir dir;
      writeFile(dir / "quelmar.in", describe(t));
      // Empty standard input, the new folder as working folder and a limit of 30 seconds; no
      // argument names quelmar.in, so the program finds it through its working folder.
      const RunResult run = runProgram(programPath(program), {}, {"", dir.path(), 30});
      ASSERT_TRUE(run.exitedWith(0)) << program << "\n" << run.err << describe(t);
      ASSERT_EQ(readFile(dir / "quelmar.out"), textOutput(expected)) << program << "\n"
                                                                     << describe(t);
    }
  }
}

}  // namespace
