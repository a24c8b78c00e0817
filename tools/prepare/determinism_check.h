// The determinism check: a generator run made twice, in two folders, must
// leave the same files with the same bytes.
#pragma once

#include <filesystem>
#include <string>

// Throws PrepareError naming `source` and the first test that differs
// (written by one run only, or the offset of its first differing byte).
void requireSameTests(const std::filesystem::path& first, const std::filesystem::path& second,
                      const std::string& source);
