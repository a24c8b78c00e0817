/*
 * Derives bad files from one admitted test, each paired with the verdict line it must get. The
 * constructor checks and splits the test, then prepares two lists of changes; make applies one of
 * them on demand. Byte changes carry a fixed verdict, as the place where the reader stops is known
 * in advance. Number changes edit an overlay of the lines, and expectedRejection works out the
 * verdict from the result.
 */
#include "mutations.h"

#include <functional>
#include <stdexcept>

#include "format_rules.h"
#include "number_lines.h"

namespace {}  // namespace

// An admitted test's lines being changed: the count, the segments, two answer lines.
struct TestLines {
  EditedLines lines;
  long long n() const { return lines[0][0]; }
  NumberLine& count() { return lines.edit(0); }
  NumberLine& segment(size_t i) { return lines.edit(i); }  // 1-based, as in the file
  // Counted from the end of the lines as they stand now, so a change that also drops the last line
  // has to fetch the answer lines first.
  NumberLine& claimed() { return lines.edit(lines.size() - 2); }
  NumberLine& reference() { return lines.edit(lines.size() - 1); }
};

namespace {

NumberLines linesOf(std::string test) {
  auto lines = NumberLines::read(std::move(test));
  if (!lines || lines->size() < 4 || (*lines)[0].size() != 1 ||
      static_cast<long long>(lines->size()) != (*lines)[0][0] + 3)
    throw std::runtime_error("not a test in the plain form (numbers, single blanks, CR LF)");
  return std::move(*lines);
}

// Byte positions of an admitted test, for the mutations of its bytes.
struct Places {
  size_t firstLineEnd;     // the CR of line 1
  size_t firstSegment;     // the start of line 2
  size_t firstSegmentGap;  // the blank of line 2
  size_t firstSegmentEnd;  // the CR of line 2
};

// Expects a test that linesOf let through. For a test starting "2\r\n1 5\r\n" the four positions
// are 1, 3, 4 and 6.
Places placesOf(const std::string& test) {
  Places p;
  p.firstLineEnd = test.find("\r\n");
  p.firstSegment = p.firstLineEnd + 2;
  p.firstSegmentGap = test.find(' ', p.firstSegment);
  p.firstSegmentEnd = test.find("\r\n", p.firstSegment);
  return p;
}

// Mutations of the bytes: everything before the change is admitted, so the
// reader stops right there, with the message this change gets.
std::vector<ByteChange> byteChanges(const std::string& test) {
  // Offsets rather than pointers: they are taken once here and used later on the text handed to
  // apply, which has to be the same test.
  const Places p = placesOf(test);
  const std::string count = test.substr(0, p.firstLineEnd);
  const std::string eoln = readerRejection("Expected EOLN");
  const std::string eof = readerRejection("Expected EOF");
  const std::string whiteSpace = readerRejection("Unexpected white-space - token expected");
  auto notInteger = [](const std::string& token) {
    return readerRejection("Expected integer, but \"" + token + "\" found");
  };
  // A length of 0 inserts without removing anything, as for the blank before segment 1.
  auto replace = [](size_t at, size_t length, std::string with) {
    // Captures by value, because the change is kept in TestMutations and applied after byteChanges
    // and its locals are gone.
    return [=](std::string_view t) {
      SplicedBytes b;
      b.keep(t.substr(0, at)).add(with).keep(t.substr(at + length));
      return b;
    };
  };
  auto append = [](std::string tail) {
    return [=](std::string_view t) {
      SplicedBytes b;
      b.keep(t).add(tail);
      return b;
    };
  };
  auto prepend = [](std::string head) {
    return [=](std::string_view t) {
      SplicedBytes b;
      b.add(head).keep(t);
      return b;
    };
  };
  return {
      {"LF instead of CR LF after segment 1", replace(p.firstSegmentEnd, 2, "\n"), eoln},
      {"no line end after the last line",
       [](std::string_view t) {
         SplicedBytes b;
         b.keep(t.substr(0, t.size() - 2));
         return b;
       },
       eoln},
      {"CR LF after the last line end", append("\r\n"), eof},
      {"a blank after the last line end", append(" "), eof},
      {"byte 0x1A after the last line end", append("\x1A"), eof},
      {"byte 0xFF after the last line end", append("\xFF"), eof},
      {"two blanks between the ends of segment 1", replace(p.firstSegmentGap, 1, "  "), whiteSpace},
      {"a tab between the ends of segment 1", replace(p.firstSegmentGap, 1, "\t"),
       readerRejection("Unexpected character '\t', but ' ' expected")},
      {"a blank before n", prepend(" "), whiteSpace},
      {"a blank before segment 1", replace(p.firstSegment, 0, " "), whiteSpace},
      {"a blank before the line end of segment 1", replace(p.firstSegmentEnd, 0, " "), eoln},
      {"a leading zero in n", prepend("0"), notInteger("0" + count)},
      {"a plus sign before n", prepend("+"), notInteger("+" + count)},
      {"l of segment 1 written as -0",
       replace(p.firstSegment, p.firstSegmentGap - p.firstSegment, "-0"), notInteger("-0")},
      {"an empty file", [](std::string_view) { return SplicedBytes(); },
       readerRejection("Unexpected end of file - token expected")},
  };
}

// Mutations of the numbers: where the reader stops, and why, is worked out
// from the format's rules on the mutated lines.
std::vector<NumberChange> numberChanges(long long n) {
  // No verdict is written here because it can depend on the test: lowering a count of 1 gives 0,
  // which breaks the count's range, while lowering a larger one makes the reader take the last
  // segment line for an answer line. The values just past the coordinate limits still fit in 32
  // bits, so they get the range message, not the int32 one.
  std::vector<NumberChange> changes = {
      {"n = 0", [](TestLines& t) { t.count()[0] = 0; }},
      {"n = 100001", [](TestLines& t) { t.count()[0] = kMaxSegments + 1; }},
      {"n one more than the segment lines given", [](TestLines& t) { ++t.count()[0]; }},
      {"n one less than the segment lines given", [](TestLines& t) { --t.count()[0]; }},
      {"l of segment 1 = -1000000001",
       [](TestLines& t) { t.segment(1)[0] = -kCoordinateLimit - 1; }},
      {"r of segment 1 = 1000000001", [](TestLines& t) { t.segment(1)[1] = kCoordinateLimit + 1; }},
      {"segment 1 with l = r", [](TestLines& t) { t.segment(1)[1] = t.segment(1)[0]; }},
      {"segment 1 with l > r (its ends swapped)",
       [](TestLines& t) { std::swap(t.segment(1)[0], t.segment(1)[1]); }},
      {"the first claimed answer = n + 1", [n](TestLines& t) { t.claimed()[0] = n + 1; }},
      {"the first reference answer = -1", [](TestLines& t) { t.reference()[0] = -1; }},
      {"the last claimed answer = n + 1", [n](TestLines& t) { t.claimed().back() = n + 1; }},
      {"the last reference answer missing", [](TestLines& t) { t.reference().pop_back(); }},
      {"the reference answer line missing", [](TestLines& t) { t.lines.dropLast(); }},
  };
  if (n >= 2)
    changes.push_back(
        {"segment 2 the same as segment 1", [](TestLines& t) { t.segment(2) = t.lines[1]; }});
  return changes;
}

}  // namespace

TestMutations::TestMutations(std::string test) : lines_(linesOf(std::move(test))) {
  // Taken from lines_, because the parameter has been moved from by now.
  bytes_ = byteChanges(lines_.bytes());
  numbers_ = numberChanges(lines_[0][0]);
}

size_t TestMutations::size() const {
  return bytes_.size() + numbers_.size();
}

// The byte changes come first, then the number changes: with 17 byte changes, k = 17 is the first
// change of numbers. Nothing in the object is modified, so calls do not affect each other.
Mutation TestMutations::make(size_t k) const {
  if (k < bytes_.size()) {
    const ByteChange& change = bytes_[k];
    return {change.description, change.apply(lines_.bytes()), change.expected};
  }
  const NumberChange& change = numbers_[k - bytes_.size()];
  // An overlay on lines_: only the edited lines are copied, so a large test is not duplicated for
  // each mutation.
  TestLines mutated{EditedLines(lines_)};
  change.apply(mutated);
  const auto expected = expectedRejection(mutated.lines);
  // Every change has to break a rule, or there is no verdict to hold the validator to. A
  // logic_error, since the list of changes is then at fault, not the test.
  if (!expected)
    throw std::logic_error("the mutation \"" + change.description + "\" leaves the test admitted");
  return {change.description, mutated.lines.bytes(), *expected};
}
