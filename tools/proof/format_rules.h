// What the test format's rules make of a file of number lines: the verdict
// line the validator must print for it, worked out from the format alone (the
// count and its range, two ends per segment line with the right end above
// the left, n answers in [0, n] per answer line, no segment twice, nothing
// after the last line) and the strict reader's messages.
#pragma once

#include <optional>
#include <string>

#include "number_lines.h"
#include "problem_contract.h"

// The verdict line of the first rule `lines` breaks ("FAIL Integer 5
// violates the range [0, 4] (stdin)"), or nothing when the file is admitted.
std::optional<std::string> expectedRejection(const EditedLines& lines);

// The verdict line for a rejection by the reader, which names the stream.
std::string readerRejection(const std::string& message);
