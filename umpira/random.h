// The reproducible random generator of test generators: a 48-bit linear
// congruential generator. How many raw values each draw consumes is fixed,
// because the generators' test files depend on it bit for bit.
//
// The generator comes before the library's other headers, which it includes
// at its end for the one failure it reports: the patterns, included with
// them, draw from it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace umpira::detail {
[[noreturn]] inline void failNonPositiveCount();  // defined below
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
    // Tested first, so that a draw does not build the message text.
    if (n <= 0) umpira::detail::failNonPositiveCount();
    if ((n & -n) == n) return static_cast<int>((static_cast<std::int64_t>(n) * nextRaw()) >> 31);
    constexpr std::int64_t largestRaw = 0x7FFFFFFF;
    while (true) {
      std::int64_t raw = nextRaw();
      std::int64_t value = raw % n;
      // Accept only when the whole block of n values starting at raw - value fits.
      if (raw - value + (n - 1) <= largestRaw) return static_cast<int>(value);
    }
  }

  // A value in [from, to]; the count wraps in 32 bits, so a range of more
  // than 2^31 - 1 values is refused like an empty one.
  int next(int from, int to) {
    auto count = static_cast<std::int32_t>(static_cast<std::uint32_t>(to) -
                                           static_cast<std::uint32_t>(from) + 1u);
    if (count <= 0) umpira::detail::failNonPositiveCount();
    return static_cast<int>(static_cast<std::int64_t>(from) + next(count));
  }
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
inline void failNonPositiveCount() {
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
