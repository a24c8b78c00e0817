/*
 * Compares two folders name by name and then byte by byte, and throws at the first difference. The
 * union of both sets of names is walked in text order, so a file present in only one folder is
 * found as well, and the test reported is the first in that order. Returning normally means that
 * both folders agree.
 */
#include "determinism_check.h"

#include <algorithm>
#include <set>

#include "file_text.h"
#include "prepare_error.h"
#include "test_plan.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

// "test 7", or the file's own name when it names no test.
std::string testOf(const std::string& name) {
  const int number = testNumberOfFileName(name);
  return number != 0 ? "test " + std::to_string(number) : name;
}

}  // namespace

void requireSameTests(const fs::path& first, const fs::path& second, const std::string& source) {
  const std::set<std::string> firstNames = namesIn(first), secondNames = namesIn(second);
  std::set<std::string> all = firstNames;
  all.insert(secondNames.begin(), secondNames.end());
  const std::string notDeterministic = source + " is not deterministic: ";
  for (const std::string& name : all) {
    if (firstNames.count(name) == 0 || secondNames.count(name) == 0)
      throw PrepareError(notDeterministic + testOf(name) + " was made by one of two runs only");
    const std::string a = readFileText(first / name), b = readFileText(second / name);
    if (a == b) continue;
    // Only the common length is compared. If one file is a prefix of the other, the offset is the
    // shorter size: "abc" against "abcd" gives 3.
    const size_t offset =
        std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first -
        a.begin();
    throw PrepareError(notDeterministic + testOf(name) + " differs between two runs from byte " +
                       std::to_string(offset) + " on (" + std::to_string(a.size()) + " and " +
                       std::to_string(b.size()) + " bytes)");
  }
}
