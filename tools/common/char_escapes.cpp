/*
 * Copies a text character by character into a new one, so characters that an escape brings in are
 * never escaped again themselves.
 */
#include "char_escapes.h"

#include <algorithm>

std::string withEscapes(const std::string& text, std::initializer_list<CharEscape> escapes) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto e = std::find_if(escapes.begin(), escapes.end(),
                                [c](const CharEscape& entry) { return entry.plain == c; });
    if (e == escapes.end())
      out += c;
    else
      out += e->escape;
  }
  return out;
}
