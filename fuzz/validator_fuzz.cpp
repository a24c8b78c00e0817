// Arbitrary bytes given to the validator's check: every input must end in an
// admission or a verdict, never in a crash, a hang or a sanitizer report.
#include "input_check.h"
#include "reading_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  endRunsByThrowing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  readBytes(inputStream, data, size, /*strict=*/true);
  try {
    checkTestFile();
    inputStream.closeFile();
  } catch (const RunEnded& ended) {
    if (ended.exitCode != 3) std::abort();  // every rejection is a Fail
  }
  return 0;
}
