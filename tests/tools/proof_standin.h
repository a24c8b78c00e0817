// Stand-ins for the package's programs in the tests of what proves the
// tests: small shell scripts, each doing the one thing a test needs.
#pragma once

#include <sys/stat.h>

#include "run_program.h"

namespace testing_support {

// An executable `dir/name` that runs `body` with /bin/sh.
inline fs::path standInScript(const TempDir& dir, const std::string& name,
                              const std::string& body) {
  const fs::path path = dir / name;
  writeFile(path, "#!/bin/sh\n" + body + "\n");
  chmod(path.c_str(), 0755);
  return path;
}

}  // namespace testing_support
