// The reproducible random generator of test generators: a 48-bit linear
// congruential generator. How many raw values each draw consumes is fixed,
// because the generators' test files depend on it bit for bit.
//
// The generator comes before the library's other headers, which it includes
// at its end for the failures it reports: the patterns, included with them,
// draw from it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace umpira::detail {

[[noreturn]] inline void refuseNonPositiveBound();  // defined at the end

inline bool isPowerOfTwo(int n) {
  return (n & -n) == n;
}

// next(n) for a power of two: the high bits of the raw value.
inline int highBitsBelow(int n, int raw) {
  return static_cast<int>((static_cast<std::int64_t>(n) * raw) >> 31);
}

// next(n) otherwise keeps value = raw mod n only when the whole block of n
// values starting at raw - value fits in the 31-bit range.
inline bool blockFits(std::int64_t raw, std::int64_t value, int n) {
  constexpr std::int64_t largestRaw = 0x7FFFFFFF;
  return raw - value + (n - 1) <= largestRaw;
}

}  // namespace umpira::detail

class random_t {
 public:
  static constexpr std::uint64_t defaultSeed = 0x363296344BF00A53ULL;
  static constexpr std::uint64_t multiplier = 0x5DEECE66DULL;
  static constexpr std::uint64_t addend = 0xB;
  static constexpr std::uint64_t mask = (std::uint64_t{1} << 48) - 1;

  std::uint64_t seed = defaultSeed;  // only the low 48 bits count

  // The top 31 of the 48 state bits after one step.
  int nextRaw() {
    seed = (seed * multiplier + addend) & mask;
    return static_cast<int>(seed >> 17);
  }

  // A value in [0, n - 1].
  int next(int n) {
    using namespace umpira::detail;
    // Tested first, so that a draw does not build the message text.
    if (n <= 0) refuseNonPositiveBound();
    if (isPowerOfTwo(n)) return highBitsBelow(n, nextRaw());
    while (true) {
      std::int64_t raw = nextRaw();
      std::int64_t value = raw % n;
      if (blockFits(raw, value, n)) return static_cast<int>(value);
    }
  }

  // A value in [from, to]; the count wraps in 32 bits, so a range of more
  // than 2^31 - 1 values is refused like an empty one.
  int next(int from, int to) {
    auto count = static_cast<std::int32_t>(static_cast<std::uint32_t>(to) -
                                           static_cast<std::uint32_t>(from) + 1u);
    if (count <= 0) umpira::detail::refuseNonPositiveBound();
    return static_cast<int>(static_cast<std::int64_t>(from) + next(count));
  }
};

namespace umpira::detail {

// `steps` steps of the generator at once: seed * multiplier[steps] +
// addend[steps], modulo 2^48 (the tables are modulo 2^64, which the mask
// then reduces).
constexpr int kLongestJump = 16;
struct StepJumps {
  std::uint64_t multiplier[kLongestJump + 1];
  std::uint64_t addend[kLongestJump + 1];
};
constexpr StepJumps makeStepJumps() {
  StepJumps jumps{};
  jumps.multiplier[0] = 1;
  for (int steps = 1; steps <= kLongestJump; ++steps) {
    jumps.multiplier[steps] = jumps.multiplier[steps - 1] * random_t::multiplier;
    jumps.addend[steps] = jumps.addend[steps - 1] * random_t::multiplier + random_t::addend;
  }
  return jumps;
}
inline constexpr StepJumps stepJumps = makeStepJumps();

inline std::uint64_t jumpSeed(std::uint64_t seed, int steps) {
  return (seed * stepJumps.multiplier[steps] + stepJumps.addend[steps]) & random_t::mask;
}

}  // namespace umpira::detail

// next(n) for one n that is drawn from many times, as a generator's inner
// loop does: the remainder comes from a multiplication by a reciprocal of n
// worked out once, instead of a division on every draw. The values, the
// raw values consumed and the failure for an n that is not positive (on the
// first draw, not before) are those of next(n).
class fixed_bound_t {
 public:
  explicit fixed_bound_t(int n) : n_(n) {
    if (n <= 0 || umpira::detail::isPowerOfTwo(n)) return;
    // raw / n = (raw * m) >> (31 + bits) exactly for every raw below 2^31,
    // with m = ceil(2^(31 + bits) / n) and 2^bits >= n: the product's
    // excess over raw / n stays below 1 / n.
    int bits = 0;
    while ((std::int64_t{1} << bits) < n) ++bits;
    shift_ = 31 + bits;
    const std::uint64_t scale = std::uint64_t{1} << shift_;
    reciprocal_ = (scale + static_cast<std::uint64_t>(n) - 1) / static_cast<std::uint64_t>(n);
    // The block of n values that starts at a multiple of n from here on
    // does not fit below 2^31.
    firstRejected_ = (std::int64_t{1} << 31) / n * n;
  }

  int bound() const { return n_; }

  // random.next(bound()).
  int draw(random_t& random) const {
    using namespace umpira::detail;
    if (n_ <= 0) refuseNonPositiveBound();
    if (reciprocal_ == 0) return highBitsBelow(n_, random.nextRaw());
    while (true) {
      const std::int64_t raw = random.nextRaw();
      const auto quotient =
          static_cast<std::int64_t>((static_cast<std::uint64_t>(raw) * reciprocal_) >> shift_);
      const std::int64_t value = raw - quotient * n_;
      if (blockFits(raw, value, n_)) return static_cast<int>(value);
    }
  }

  // `count` draws whose values are not wanted: `random` ends where that
  // many calls of draw would leave it. Drawn one by one, each step waits
  // for the one before; here the raw values of a block are worked out from
  // its first state side by side, and when none of them is rejected the
  // block is taken in one jump.
  void skip(random_t& random, int count) const {
    using namespace umpira::detail;
    if (count > 0 && n_ <= 0) refuseNonPositiveBound();
    random_t state = random;
    for (; count >= kLongestJump; count -= kLongestJump) {
      if (anyRejected(state.seed)) {
        for (int i = 0; i < kLongestJump; ++i) draw(state);
      } else {
        state.seed = jumpSeed(state.seed, kLongestJump);
      }
    }
    for (; count > 0; --count) draw(state);
    random = state;
  }

 private:
  // Whether draw would reject one of the next kLongestJump raw values.
  bool anyRejected(std::uint64_t seed) const {
    using namespace umpira::detail;
    bool rejected = false;
    for (int steps = 1; steps <= kLongestJump; ++steps)
      rejected |= static_cast<std::int64_t>(jumpSeed(seed, steps) >> 17) >= firstRejected_;
    return rejected;
  }

  int n_;
  std::uint64_t reciprocal_ = 0;  // 0 for a power of two, or an n that is not positive
  int shift_ = 0;
  std::int64_t firstRejected_ = std::int64_t{1} << 31;  // the raw values from here on
};

inline random_t rnd;

// Reorders [first, last) drawing from rnd: element i swaps with one of 0..i.
template <typename RandomIt>
void shuffle(RandomIt first, RandomIt last) {
  auto count = std::distance(first, last);
  for (decltype(count) i = 1; i < count; ++i) {
    auto j = rnd.next(static_cast<int>(i + 1));
    using std::swap;
    swap(first[i], first[j]);
  }
}

#include "outcome.h"

namespace umpira::detail {
inline void refuseNonPositiveBound() {
  finish(Fail, "random_t::next(int n): n must be positive");
}

[[noreturn]] inline void refuseSrand(unsigned) {
  finish(Fail,
         "Don't use srand(), you should use 'registerGen(argc, argv);' to initialize "
         "generator seed");
}
[[noreturn]] inline int refuseRand() {
  finish(Fail, "Don't use rand(), use rnd.next()");
}
}  // namespace umpira::detail
