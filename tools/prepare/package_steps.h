// The check of the plan against the built valuer's table.
#pragma once

#include <filesystem>
#include <string>

// Feeds the built valuer the results of all tests passed, then of all but the
// last, and checks that only the first gives the full score: its table scores
// exactly the plan's tests.
void checkValuerTable(const std::filesystem::path& binDir, int total,
                      const std::filesystem::path& scratch);
