// Accepts a claimed answer only when it is the reference answer itself.
#include <cstdio>

#include "test_file.h"

int main() {
  static TestFile test;
  openTestStreams();
  readTestFile(test);
  for (int i = 0; i < test.n; ++i) std::puts(test.claimed[i] == test.reference[i] ? "OK" : "WA");
  return 0;
}
