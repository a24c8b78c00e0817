/*
 * Writes bytes as printable ASCII and reads them back; the backslash is itself escaped, so the way
 * back is unambiguous.
 */
#include "visible_text.h"

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string escapedExcept(const std::string& text, bool quotes) {
  std::string out;
  // Unsigned, so that 0xFF compares as 255 and its upper four bits give index 15 in the digit
  // table; a signed char would be negative here.
  for (const unsigned char c : text) {
    if (c == '\\' || (quotes && c == '"')) {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c >= 0x7F) {
      out += "\\x";
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::string escaped(const std::string& text) {
  return escapedExcept(text, false);
}

std::string quoted(const std::string& text) {
  return "\"" + escapedExcept(text, true) + "\"";
}

std::string unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to join with and stays as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 't') {
      out += '\t';
    } else if (c == 'r') {
      out += '\r';
    } else if (c == 'n') {
      out += '\n';
    } else if (c == 'x' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
               hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      // This gives back an escaped backslash or quote, and drops the backslash of an unknown or
      // incomplete escape.
      out += c;
    }
  }
  return out;
}
