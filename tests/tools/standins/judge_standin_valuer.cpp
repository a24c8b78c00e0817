// A valuer stand-in for the judge's tests: keeps what it reads in the file
// named by QUELMAR_VALUER_RECORD (when set) and prints, as its score, the
// number of result lines whose status is 0.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

int main() {
  const std::string input((std::istreambuf_iterator<char>(std::cin)),
                          std::istreambuf_iterator<char>());
  if (const char* record = std::getenv("QUELMAR_VALUER_RECORD"))
    std::ofstream(record, std::ios::binary) << input;
  std::istringstream results(input);
  int count = 0, passed = 0;
  results >> count;
  for (int status, score, time; count-- > 0 && results >> status >> score >> time;)
    passed += status == 0;
  std::printf("%d", passed);
  return 0;
}
