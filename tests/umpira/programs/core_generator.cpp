// A generator: prints the seed made from its arguments, then acts on them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "umpira.h"

int main(int argc, char* argv[]) {
  registerGen(argc, argv);
  // Twelve hex digits hold 48 bits, padded with zeros. The seed is printed before any action draws
  // from rnd and moves it.
  std::printf("%012llx\n", static_cast<unsigned long long>(rnd.seed));
  // This argument also feeds the seed through registerGen, so changing the action's name changes
  // the numbers drawn.
  const std::string action = argc > 1 ? argv[1] : "";
  if (action == "tests") {
    for (int test : {7, 8}) {
      startTest(test);
      for (int i = 0; i < 10; ++i) std::printf("%d\n", rnd.next(1000));
    }
  }
  if (action == "next") std::printf("%d\n", rnd.next(std::atoi(argv[2])));
  if (action == "skip") fixed_bound_t(std::atoi(argv[2])).skip(rnd, 1);
  if (action == "fixed") std::printf("%d\n", fixed_bound_t(std::atoi(argv[2])).draw(rnd));
  if (action == "range") std::printf("%d\n", rnd.next(std::atoi(argv[2]), std::atoi(argv[3])));
  if (action == "srand") srand(12);
  if (action == "rand") std::printf("%d\n", rand());
  return 0;
}
