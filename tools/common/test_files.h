// The test files of a problem directory as ejudge names them, and the one
// fact of a test the tools read themselves: its number of segments.
#pragma once

#include <filesystem>
#include <string>

// "005.dat", "005.ans": the names of test `number` in the tests/ folder.
std::string testFileName(int number, const std::string& extension);

// n, the number the test file begins with; throws std::runtime_error naming
// the file when it does not begin with one.
long segmentCount(const std::filesystem::path& test);
