// gen first g1 g2 g3: writes the package's tests as files "first", "first+1", ...
#include <iterator>

#include "generator_main.h"

constexpr int kLargeGroupSizes[] = {75000, kMaxSegments};

// Two sizes of four shapes, each written in a shuffled segment order.
static void generateLargeGroup() {
  for (int n : kLargeGroupSizes) generateLargeShapeSet(n, kCoordinateLimit);
}

int main(int argc, char* argv[]) {
  return runGenerator(argc, argv,
                      {"gen", "", generateLargeGroup,
                       static_cast<int>(std::size(kLargeGroupSizes)) * kLargeShapeSetTests});
}
