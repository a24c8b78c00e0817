// validator: admits a test file given on standard input only if it has
// exactly the test format, byte for byte. An admitted file gives no output
// and exit code 0; a rejected one a "FAIL " line and exit code 3.
#include "input_check.h"
#include "umpira.h"

int main() {
  registerValidation();
  checkTestFile();
  return kValidatorAdmitted;
}
