// A validator-style program that reads standard input in strict mode with the
// pattern readers. Its arguments come in threes, one read each:
//   <line|string|token|readtoken> <pattern> <name>
// and every value read is printed on a line of its own.
#include <cstdio>
#include <string>

#include "umpira.h"

int main(int argc, char* argv[]) {
  registerValidation();
  for (int i = 1; i + 2 < argc; i += 3) {
    const std::string reader = argv[i];
    const std::string ptrn = argv[i + 1];
    const std::string name = argv[i + 2];
    std::string value;
    if (reader == "line") value = inputStream.readLine(ptrn, name);
    if (reader == "string") value = inputStream.readString(ptrn, name);
    if (reader == "token") value = inputStream.nextToken(ptrn, name);
    if (reader == "readtoken") value = inputStream.readToken(ptrn, name);
    std::printf("%s\n", value.c_str());
  }
  return 0;
}
