// Small scans of the sources the preparation exports: their include lines.
#pragma once

#include <string>
#include <string_view>

// Whether `text` begins with `prefix`; if so, drops it from `text`.
bool skipPrefix(std::string_view& text, std::string_view prefix);

// Drops leading blanks and tabs.
void skipBlanks(std::string_view& text);

// The name in a line `#include "NAME"` (blanks allowed around '#'), or "".
std::string quotedInclude(std::string_view line);
