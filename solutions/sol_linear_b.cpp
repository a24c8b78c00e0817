// Accepts a claimed answer only when it is the reference answer itself.

#include "test_file.h"
#include "verdict_file.h"

int main() {
  static TestFile test;
  openTestStreams();
  readTestFile(test);
  for (int i = 0; i < test.n; ++i) writeVerdict(test.claimed[i] == test.reference[i]);
  return closeVerdictFile();
}
