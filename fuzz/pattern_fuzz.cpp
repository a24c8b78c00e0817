// Parses arbitrary pattern texts, matches them against arbitrary texts and
// draws from the patterns whose repetitions stay small. An input is the
// pattern text, then a line feed, then the subject text.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "reading_fuzz.h"
#include "umpira.h"

namespace {

// With at most two digits in the text no repetition asks for more than 99
// characters, so a drawn text stays small.
bool repetitionsStaySmall(const std::string& text) {
  return std::count_if(text.begin(), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; }) <= 2;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  endRunsByThrowing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  const std::string ptrn = input.substr(0, split);
  const std::string subject = split == std::string::npos ? "" : input.substr(split + 1);
  try {
    const pattern parsed(ptrn);
    parsed.corresponds(subject);
    for (std::size_t position = 1; position <= std::min<std::size_t>(subject.size() + 1, 4);
         ++position)
      parsed.correspondsFrom(subject, position);
    if (repetitionsStaySmall(ptrn)) {
      random_t generator;
      generator.seed ^= size;
      parsed.next(generator);
    }
  } catch (const RunEnded&) {
    // An illegal pattern or a refused generation ends the run: expected here.
  }
  return 0;
}
