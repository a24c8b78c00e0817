// What a problem directory holds besides its tests: the files that tell ejudge
// about the problem and the sources it builds.
#pragma once

#include <filesystem>

#include "prepare_options.h"

// problem.cfg from package/problem.cfg.in with the names and limits filled in.
void writeProblemConfig(const PrepareOptions& options, const std::filesystem::path& outDir);

// serve.cfg: the lines of the contest's own serve.cfg that this problem needs,
// from package/serve.cfg.in, its [problem] section holding problem.cfg's keys.
void writeServeConfig(const PrepareOptions& options, const std::filesystem::path& outDir);

// The Makefile (package/Makefile.in) that builds the three programs below,
// with and without ejudge.
void writeMakefile(const PrepareOptions& options, const std::filesystem::path& outDir);

// valuer.cpp, validator.cpp and solution.cpp with their headers beside them.
void exportSources(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir);
