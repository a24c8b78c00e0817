// Names for the cases of a parameterised suite, given to
// INSTANTIATE_TEST_SUITE_P: readable, the same in every build, and unique
// within the suite, so that ctest lists them plainly and -R selects them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The case's place in its table, then the words of `text` in ASCII letters and
// digits joined by '_': caseName(2, "a line end is data") is "2_a_line_end_is_data".
inline std::string caseName(std::size_t index, std::string_view text) {
  const std::size_t longest = 64;
  std::string name = std::to_string(index);
  bool between = true;  // a '_' comes before the next letter or digit
  for (char c : text) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!word) {
      between = true;
      continue;
    }
    if (name.size() + 2 > longest) break;
    if (between) name += '_';
    name += c;
    between = false;
  }
  return name;
}

// The words of a list, such as a command line; "none" for an empty one.
inline std::string caseName(std::size_t index, const std::vector<std::string>& words) {
  if (words.empty()) return caseName(index, "none");
  std::string text;
  for (const std::string& word : words) text += word + " ";
  return caseName(index, text);
}

// A name generator from what `describe` says of a case's parameter (a text or
// a list of words).
template <class Describe>
auto namedBy(Describe describe) {
  return [describe](const auto& info) { return caseName(info.index, describe(info.param)); };
}

}  // namespace testing_support
