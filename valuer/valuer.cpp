// The valuer ejudge runs after testing a submission: it reads the per-test
// check results on standard input and prints the score by test groups. Its
// command line is ignored.
#include <cstdio>

#include "valuer_flow.h"

int main() {
  return runValuer(buildProblemTable(), stdin, stdout, stderr);
}
