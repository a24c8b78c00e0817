// The comparison of ejudge's standard checker "cmp_file": the output equals
// the answer line by line, where white space at the end of a line and empty
// lines at the end of the file do not count.
#pragma once

#include <optional>
#include <string>

// The first differing line (1-based), or nothing when the texts match.
std::optional<long> firstDifferingLine(const std::string& output, const std::string& answer);
