// Small scans of the texts the preparation reads: numbers in the plan and on
// the command line, include lines, the solution's message.
#pragma once

#include <string>
#include <string_view>

// The value of a positive decimal number of at most 9 digits, with no sign and
// no leading zero; 0 when `text` is anything else.
int positiveNumber(std::string_view text);

// Whether `text` begins with `prefix`; if so, drops it from `text`.
bool skipPrefix(std::string_view& text, std::string_view prefix);

// Drops leading blanks and tabs.
void skipBlanks(std::string_view& text);

// The name in a line `#include "NAME"` (blanks allowed around '#'), or "".
std::string quotedInclude(std::string_view line);
