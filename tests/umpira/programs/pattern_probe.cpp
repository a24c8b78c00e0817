// Parses the pattern given as the second argument and, for "next", prints one
// text drawn from it with rnd, which starts from its default seed.
//   pattern_probe parse <pattern>
//   pattern_probe next <pattern>
#include <cstdio>
#include <string>

#include "umpira.h"

int main(int argc, char* argv[]) {
  if (argc != 3) return 2;
  const std::string action = argv[1];
  const pattern parsed(argv[2]);
  if (action == "next") std::printf("%s\n", parsed.next(rnd).c_str());
  return 0;
}
