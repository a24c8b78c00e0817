// A validator-style program: standard input in strict mode, an action from
// its first argument.
#include <cstdio>
#include <string>

#include "umpira.h"

int main(int argc, char* argv[]) {
  registerValidation();
  const std::string action = argc > 1 ? argv[1] : "";
  if (action == "accept") finish(Accepted, "done");
  if (action == "wrong") quitf(WrongAnswer, "x=%d", 1);
  if (action == "read-error") inputStream.finish(PresentationError, "Expected EOLN");
  if (action == "reopen") inputStream.reopen();
  if (action == "count") {
    // How many bytes the strict stream holds before its end.
    int count = 0;
    while (!inputStream.atEof()) {
      inputStream.passChar();
      ++count;
    }
    std::printf("%d\n", count);
  }
  return 0;
}
