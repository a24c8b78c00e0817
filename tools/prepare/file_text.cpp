/*
 * Moves whole files through binary streams, so line ends stay as they are.
 */
#include "file_text.h"

#include <fstream>
#include <sstream>

#include "prepare_error.h"

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a late write error shows in the check below.
  out.close();
  if (!out) throw PrepareError("cannot write " + file.string());
}
