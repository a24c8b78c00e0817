// Texts that may hold any byte (a verdict line with a tab, a bad file's
// 0xFF) written so that every byte shows and none breaks a line or a field.
#pragma once

#include <string>

// Backslash escapes: \t \r \n \\ and \xNN for other control bytes and bytes
// from 0x7F; everything else as it is.
std::string escaped(const std::string& text);

// The text `escaped` was made from.
std::string unescaped(const std::string& text);

// escaped() in double quotes, with \" for a quote.
std::string quoted(const std::string& text);
