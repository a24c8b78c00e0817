// The generator's sequences from the default seed and the seeds made from
// command lines; each sequence starts afresh from the default seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "case_names.h"
#include "umpira.h"

namespace {

struct Sequence {
  const char* what;
  std::function<int(random_t&)> draw;
  std::vector<int> values;
};

class DefaultSeedSequence : public testing::TestWithParam<Sequence> {};

TEST_P(DefaultSeedSequence, GivesTheFixedValues) {
  random_t generator;
  std::vector<int> drawn;
  for (std::size_t i = 0; i < GetParam().values.size(); ++i)
    drawn.push_back(GetParam().draw(generator));
  EXPECT_EQ(drawn, GetParam().values) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Draws, DefaultSeedSequence,
    testing::Values(
        Sequence{
            "raw", [](random_t& r) { return r.nextRaw(); }, {657276543, 1772661396, 705084821}},
        Sequence{"below 10", [](random_t& r) { return r.next(10); }, {3, 6, 1, 9, 0}},
        Sequence{"below 16, high bits", [](random_t& r) { return r.next(16); }, {4, 13, 5, 14, 3}},
        Sequence{"from 1 to 6", [](random_t& r) { return r.next(1, 6); }, {4, 1, 6}}),
    testing_support::namedBy([](const Sequence& s) { return s.what; }));

TEST(RandomGenerator, GlobalStartsAtTheDefaultSeed) {
  EXPECT_EQ(random_t().seed, 0x363296344BF00A53ULL);
  EXPECT_EQ(random_t::defaultSeed, 0x363296344BF00A53ULL);
}

TEST(RandomGenerator, NextOfOneStillConsumesARawValue) {
  random_t generator;
  EXPECT_EQ(generator.next(1), 0);
  EXPECT_EQ(generator.nextRaw(), 1772661396);
}

TEST(RandomGenerator, SingleValueRangeConsumesARawValue) {
  random_t generator;
  EXPECT_EQ(generator.next(-7, -7), -7);
  EXPECT_EQ(generator.nextRaw(), 1772661396);
}

TEST(RandomGenerator, WideRangesWithinTheCountAreDrawn) {
  random_t generator;
  for (int i = 0; i < 100; ++i) {
    int wide = generator.next(-1000000000, 1000000000);
    EXPECT_GE(wide, -1000000000);
    EXPECT_LE(wide, 1000000000);
    EXPECT_GE(generator.next(0, 2147483646), 0);
  }
}

TEST(RandomGenerator, CopyContinuesIndependently) {
  random_t original;
  original.nextRaw();
  random_t copy = original;
  EXPECT_EQ(copy.next(1000), original.next(1000));
  int fromCopy = copy.nextRaw();
  EXPECT_EQ(original.nextRaw(), fromCopy);  // the copy's draw did not move the original
}

TEST(Shuffle, ReordersFromTheGlobalGenerator) {
  rnd = random_t();
  std::vector<int> values{0, 1, 2, 3, 4};
  shuffle(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<int>{2, 3, 1, 0, 4}));
}

TEST(Shuffle, EmptyOrSingleRangeDrawsNothing) {
  rnd = random_t();
  std::vector<int> values;
  shuffle(values.begin(), values.end());
  values.push_back(9);
  shuffle(values.begin(), values.end());
  EXPECT_EQ(values, std::vector<int>{9});
  EXPECT_EQ(rnd.seed, random_t::defaultSeed);
}

// A fixed bound draws what next(n) draws, raw value for raw value: powers
// of two, the bounds of the answer maker, and bounds whose rejections are
// frequent (just above 2^30, 2^31 / 3 + 1) or that reach the 31-bit top.
TEST(FixedBound, DrawsAsNextDoes) {
  random_t seeds;
  for (int n : {1, 2, 3, 10, 16, 205, 37500, 50000, 100001, 1073741824, 1073741825, 715827883,
                1431655765, 2000000001, 2147483646, 2147483647}) {
    const fixed_bound_t bound(n);
    EXPECT_EQ(bound.bound(), n);
    random_t viaNext;
    viaNext.seed = seeds.nextRaw();
    random_t viaBound = viaNext;
    for (int i = 0; i < 3000; ++i) {
      const int expected = viaNext.next(n);
      ASSERT_EQ(bound.draw(viaBound), expected) << "n " << n << " draw " << i;
      ASSERT_EQ(viaBound.seed, viaNext.seed) << "n " << n << " draw " << i;
    }
  }
}

// Skipping ends where that many draws end, also for bounds whose blocks of
// raw values often hold a rejection.
TEST(FixedBound, SkipEndsWhereTheDrawsEnd) {
  random_t seeds;
  seeds.seed = 31;
  for (int n : {1, 16, 3, 50000, 1073741825, 1431655765, 2147483647}) {
    const fixed_bound_t bound(n);
    for (int count : {0, 1, 15, 16, 17, 100}) {
      random_t skipped;
      skipped.seed = seeds.nextRaw();
      random_t drawn = skipped;
      for (int i = 0; i < count; ++i) drawn.next(n);
      bound.skip(skipped, count);
      EXPECT_EQ(skipped.seed, drawn.seed) << "n " << n << " count " << count;
    }
  }
}

// Made for a bound that is never drawn from, as the answer maker does for
// the lower half of a one-segment test: only a draw fails.
TEST(FixedBound, NonPositiveBoundMayBeMade) {
  for (int n : {0, -5}) {
    random_t generator;
    fixed_bound_t(n).skip(generator, 0);
    EXPECT_EQ(fixed_bound_t(n).bound(), n);
    EXPECT_EQ(generator.seed, random_t::defaultSeed);
  }
}

struct SeedCase {
  std::vector<std::string> arguments;
  std::uint64_t seed;
};

class CommandLineSeed : public testing::TestWithParam<SeedCase> {};

TEST_P(CommandLineSeed, ComesFromEveryArgumentAndItsEnd) {
  std::vector<const char*> argv{"gen"};
  for (const std::string& argument : GetParam().arguments) argv.push_back(argument.c_str());
  rnd = random_t();
  registerGen(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(rnd.seed, GetParam().seed);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineSeed,
                         testing::Values(SeedCase{{}, 0x96344BF00A53ULL},
                                         SeedCase{{"1", "2", "3", "4"}, 0x5DF018085E53ULL},
                                         SeedCase{{"1"}, 0xFF52756E83EAULL},
                                         SeedCase{{"1", "2"}, 0x55039B2937E7ULL},
                                         SeedCase{{"2", "1"}, 0x43C2B9012D60ULL},
                                         SeedCase{{"12"}, 0x2F4604E37B7ULL}),
                         testing_support::namedBy([](const SeedCase& c) { return c.arguments; }));

// Worked out by hand from the seed rule: an empty argument adds only the
// argument's end; a byte of 128 or more takes part as 2^32 - 256 + b.
TEST(CommandLineSeedRule, EmptyArgumentAndHighBytes) {
  constexpr std::uint64_t m = 0x5DEECE66DULL;
  constexpr std::uint64_t mask = 0xFFFFFFFFFFFFULL;
  const char* empty[] = {"gen", ""};
  registerGen(2, empty);
  EXPECT_EQ(rnd.seed, (0x363296344BF00A53ULL + 0x88A12C38ULL) & mask);
  const char* high[] = {"gen", "\xC8"};
  registerGen(2, high);
  const std::uint64_t c = 4294967040ULL + 0xC8;
  EXPECT_EQ(rnd.seed, (0x363296344BF00A53ULL * (c * m) + 11 + 0x88A12C38ULL) & mask);
}

}  // namespace
