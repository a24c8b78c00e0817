#include "format_rules.h"

#include <climits>
#include <cstdint>
#include <unordered_set>

namespace {

// Stands for the first rejection; it carries the verdict line.
struct Rejected {
  std::string line;
};

// Reads the lines the way the strict reader does: a number must start where
// one is expected, one blank must follow when the line goes on, the line end
// must follow after its last number.
class LineReader {
 public:
  explicit LineReader(const EditedLines& lines) : lines_(lines) {}

  long long number(long long low, long long high) {
    if (line_ == lines_.size())
      throw Rejected{readerRejection("Unexpected end of file - token expected")};
    const NumberLine& numbers = lines_[line_];
    if (next_ == numbers.size())  // only an empty line gets here: its CR is read
      throw Rejected{readerRejection("Unexpected white-space - token expected")};
    const long long value = numbers[next_++];
    if (value < INT_MIN || value > INT_MAX)
      throw Rejected{
          readerRejection("Expected int32, but \"" + std::to_string(value) + "\" found")};
    if (value < low || value > high)
      throw Rejected{readerRejection("Integer " + std::to_string(value) + " violates the range [" +
                                     std::to_string(low) + ", " + std::to_string(high) + "]")};
    return value;
  }
  void blank() {
    if (next_ == lines_[line_].size())
      throw Rejected{readerRejection("Unexpected character #13, but ' ' expected")};
  }
  void lineEnd() {
    if (next_ != lines_[line_].size()) throw Rejected{readerRejection("Expected EOLN")};
    ++line_;
    next_ = 0;
  }
  void end() {
    if (line_ != lines_.size()) throw Rejected{readerRejection("Expected EOF")};
  }

 private:
  const EditedLines& lines_;
  size_t line_ = 0, next_ = 0;
};

void readFormat(LineReader& in) {
  const long long n = in.number(1, kMaxSegments);
  in.lineEnd();
  std::unordered_set<std::uint64_t> seen;
  seen.reserve(static_cast<size_t>(n));
  for (long long i = 0; i < n; ++i) {
    const long long l = in.number(-kCoordinateLimit, kCoordinateLimit);
    in.blank();
    const long long r = in.number(l + 1, kCoordinateLimit);
    in.lineEnd();
    // Both ends fit in 32 bits here.
    if (!seen.insert(static_cast<std::uint64_t>(static_cast<std::uint32_t>(l)) << 32 |
                     static_cast<std::uint32_t>(r))
             .second)
      throw Rejected{"FAIL Segments is not different"};
  }
  for (int answerLine = 0; answerLine < 2; ++answerLine)
    for (long long k = 1; k <= n; ++k) {
      in.number(0, n);
      if (k < n)
        in.blank();
      else
        in.lineEnd();
    }
  in.end();
}

}  // namespace

std::string readerRejection(const std::string& message) {
  return "FAIL " + message + " (stdin)";
}

std::optional<std::string> expectedRejection(const EditedLines& lines) {
  LineReader in(lines);
  try {
    readFormat(in);
  } catch (const Rejected& rejected) {
    return rejected.line;
  }
  return std::nullopt;
}
