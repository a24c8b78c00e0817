// Texts made safe for a format by standing in for some of their characters:
// markup's character references, a record's backslash escapes.
#pragma once

#include <initializer_list>
#include <string>

// What stands for `plain` in an escaped text.
struct CharEscape {
  char plain;
  const char* escape;
};

// `text` with every character that has an entry in `escapes` replaced by its
// escape; the other characters as they are.
std::string withEscapes(const std::string& text, std::initializer_list<CharEscape> escapes);
