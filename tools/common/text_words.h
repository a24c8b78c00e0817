// Splitting the lines of the tools' own text files, and the lists given to
// their options, into words and items.
#pragma once

#include <string>
#include <vector>

// The words of `line`, as split at blanks, tabs and line ends.
std::vector<std::string> wordsOf(const std::string& line);

// The items of a comma-separated list as written: "a,,b" holds "a", "" and
// "b"; a comma at the end adds nothing, and "" holds no item.
std::vector<std::string> commaItems(const std::string& text);
