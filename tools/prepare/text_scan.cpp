/*
 * Recognises an include line by eating a string_view from the left, one piece at a time, and
 * giving up at the first mismatch.
 */
#include "text_scan.h"

bool skipPrefix(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

void skipBlanks(std::string_view& text) {
  while (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.remove_prefix(1);
}

std::string quotedInclude(std::string_view line) {
  skipBlanks(line);
  if (!skipPrefix(line, "#")) return "";
  skipBlanks(line);
  if (!skipPrefix(line, "include")) return "";
  skipBlanks(line);
  if (!skipPrefix(line, "\"")) return "";
  const size_t end = line.find('"');
  // Text after the closing quote is ignored; a missing closing quote gives "".
  return end == std::string_view::npos ? "" : std::string(line.substr(0, end));
}
