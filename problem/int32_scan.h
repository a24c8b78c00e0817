// The programs that read with formatted scans (the solutions, the valuer)
// scan every number as 64 bits ("%lld") and keep it only when it fits in the
// 32 bits every number they read must have. A plain "%d" would wrap a number
// beyond 32 bits around into one that looks valid (n = 2^32 + 1 read as 1); a
// number beyond 64 bits comes out of the conversion at a 64-bit limit, so it
// is refused the same way.
#pragma once

#include <climits>

inline bool fitsInt32(long long value) {
  return value >= INT_MIN && value <= INT_MAX;
}
