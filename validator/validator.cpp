// validator: admits a test file given on standard input only if it has
// exactly the test format, byte for byte. An admitted file gives no output
// and exit code 0; a rejected one a "FAIL " line and exit code 3.
//
// With --coverage FILE it also writes, for an admitted file, the least and
// the most value read of n, l, r and the answers and the range each was read
// with (see coverage.h); a rejected file writes none. Every other argument
// is ignored.
#include "input_check.h"
#include "umpira.h"

int main(int argc, char* argv[]) {
  registerValidation();
  if (const char* file = umpira::coverageFileArgument(argc, argv)) umpira::recordCoverage(file);
  checkTestFile();
  umpira::writeCoverage();
  return kValidatorAdmitted;
}
