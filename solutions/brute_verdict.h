// The full verdict rule by direct search, on the storage of sol_brute.
#pragma once

// Ends stored by segment number (index 1 .. n), answers by position
// (index 0 .. n - 1) as written in the file: 1-based, 0 for none.
struct BruteTest {
  int n;
  const int* left;
  const int* right;
  const int* claimed;
  const int* reference;
};

// Whether the claimed answer of position `i` is accepted. The reference
// answer only tells whether a container exists at all.
inline bool bruteAccepts(const BruteTest& t, int i) {
  const bool claimsNone = t.claimed[i] == 0;
  const bool referenceNone = t.reference[i] == 0;
  if (claimsNone != referenceNone) return false;
  if (claimsNone) return true;

  const int c = t.claimed[i] - 1;
  if (c == i) return false;
  // Ends by 0-based position.
  auto l = [&](int p) { return t.left[p + 1]; };
  auto r = [&](int p) { return t.right[p + 1]; };
  if (l(c) > l(i) || r(i) > r(c)) return false;
  for (int m = 0; m < t.n; ++m) {
    if (m == i || m == c) continue;
    if (l(c) <= l(m) && l(m) <= l(i) && r(i) <= r(m) && r(m) <= r(c)) return false;
  }
  return true;
}
