// gen_old first g1 g2 g3: writes the older test set, as files "first.old", ...
#include "generator_main.h"

// The eight shapes of the medium group at the largest size.
static void generateOldLargeGroup() {
  generateShapeSet(kMaxSegments, kCoordinateLimit);
}

int main(int argc, char* argv[]) {
  return runGenerator(argc, argv,
                      {"gen_old", kOldTestSuffix, generateOldLargeGroup, kShapeSetTests});
}
