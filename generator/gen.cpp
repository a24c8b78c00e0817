// gen first g1 g2 g3: writes the package's tests as files "first", "first+1", ...
#include "generator_main.h"

// Two sizes of four shapes, each written in a shuffled segment order.
static void generateLargeGroup() {
  generateLargeShapeSet(75000, kCoordinateLimit);
  generateLargeShapeSet(kMaxSegments, kCoordinateLimit);
}

int main(int argc, char* argv[]) {
  return runGenerator(argc, argv, {"gen", "", generateLargeGroup});
}
