// Tables printed as plain text, for the tools' summaries on a console.
#pragma once

#include <string>
#include <vector>

// Rows of cells as text columns, each as wide as its widest cell and two
// blanks from the next, with no blanks at the end of a line.
std::string alignedColumns(const std::vector<std::vector<std::string>>& rows);
