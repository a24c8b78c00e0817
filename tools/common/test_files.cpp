/*
 * Formats test file names and reads the leading integer of a test.
 */
#include "test_files.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

std::string testFileName(int number, const std::string& extension) {
  char name[32];
  // Pads to at least three digits: 7 gives "007", 1234 stays "1234".
  std::snprintf(name, sizeof name, "%03d", number);
  return name + extension;
}

long segmentCount(const std::filesystem::path& test) {
  std::ifstream in(test);
  long n = 0;
  if (!(in >> n)) throw std::runtime_error(test.string() + " does not begin with a number");
  return n;
}
