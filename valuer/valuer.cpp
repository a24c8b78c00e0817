// The valuer ejudge runs after testing a submission: it reads the per-test
// check results on standard input and prints the score by test groups. Its
// command line is ignored.
#include <cstdio>

#include "valuer_flow.h"

int main() {
  const int status = runValuer(buildProblemTable(), stdin, stdout, stderr);
  // The close is the last chance for the score to fail on its way out.
  if (std::fclose(stdout) != 0 && status == kValuerScored) return reportScoreNotWritten(stderr);
  return status;
}
