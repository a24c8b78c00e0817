// The comparison of ejudge's standard checker "cmp_file": the output equals
// the answer line by line, where white space at the end of a line and empty
// lines at the end of the file do not count. Both texts are read as a stream,
// a buffer at a time, so memory stays small whatever their size.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Fills up to `size` bytes of `buffer` with the next bytes of a text and
// returns how many it gave; 0 at the end.
using ByteSource = std::function<size_t(char* buffer, size_t size)>;

// The first differing line (1-based), or nothing when the texts match.
std::optional<long> firstDifferingLine(const ByteSource& output, const ByteSource& answer);
std::optional<long> firstDifferingLine(const std::string& output, const std::string& answer);
