// Patterns: a small notation of character sets, repetitions and alternatives.
// A pattern checks a token or a line (the InStream readers at the end of this
// file) and produces random texts for test generators (pattern::next).
//
// Characters are bytes compared as signed 8-bit values, so 0x80..0xFF order
// before 0x00..0x7F in ranges, in the sorted sets and in the searches.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "outcome.h"
#include "random.h"
#include "stream.h"

// The parse steps of a pattern text live in umpira::detail; the class
// pattern and the two readers below are what programs use.
namespace umpira::detail {

// Ends the run as Fail, quoting the piece of pattern text that could not be parsed.
[[noreturn]] inline void failIllegalPattern(const std::string& text) {
  finish(Fail, "pattern: Illegal pattern (or part) \"" + text + "\"");
}

// The character at p, where a parse step needs one; past the end the text is illegal.
inline char patternCharAt(const std::string& text, std::size_t p) {
  if (p >= text.size()) failIllegalPattern(text);
  return text[p];
}

// Whether text[i] is c, not escaped by an odd run of backslashes just before it.
inline bool isUnescapedAt(const std::string& text, std::size_t i, char c) {
  // The character is compared first: the run is counted only where it matters,
  // which keeps scanning a text linear.
  if (i >= text.size() || text[i] != c) return false;
  std::size_t backslashes = 0;
  while (backslashes < i && text[i - 1 - backslashes] == '\\') ++backslashes;
  return backslashes % 2 == 0;
}

// The characters of the element at p (one character or one "[...]" set),
// sorted, repeats kept; p moves past the element.
inline std::vector<signed char> parseCharSet(const std::string& text, std::size_t& p) {
  if (p >= text.size()) failIllegalPattern(text);

  if (!isUnescapedAt(text, p, '[')) {
    if (text[p] != '\\') return {static_cast<signed char>(text[p++])};
    if (p + 1 == text.size()) {
      // A backslash that ends the text stands for the character with code 0.
      p = text.size();
      return {0};
    }
    p += 2;
    return {static_cast<signed char>(text[p - 1])};
  }

  ++p;
  const bool negated = isUnescapedAt(text, p, '^');
  if (negated) ++p;

  std::vector<signed char> list;
  bool hasPending = false;
  signed char pending = 0;
  while (p < text.size() && !isUnescapedAt(text, p, ']')) {
    if (hasPending && isUnescapedAt(text, p, '-')) {
      if (p + 2 == text.size()) {
        // Only one character follows: the "-" is literal.
        list.push_back(pending);
        pending = '-';
        ++p;
        continue;
      }
      ++p;
      if (patternCharAt(text, p) == '\\') ++p;
      const signed char last = static_cast<signed char>(patternCharAt(text, p));
      ++p;
      if (last < pending) failIllegalPattern(text);
      for (int c = pending; c <= last; ++c) list.push_back(static_cast<signed char>(c));
      hasPending = false;
      continue;
    }
    if (hasPending) list.push_back(pending);
    if (text[p] == '\\') ++p;
    pending = static_cast<signed char>(patternCharAt(text, p));
    hasPending = true;
    ++p;
  }
  if (hasPending) list.push_back(pending);
  if (!isUnescapedAt(text, p, ']')) failIllegalPattern(text);
  ++p;

  if (negated) {
    // The candidates are the byte values 0 to 254; 0xFF never belongs to a negated set.
    std::vector<signed char> complement;
    for (int byte = 0; byte <= 254; ++byte) {
      const signed char c = static_cast<signed char>(byte);
      if (std::find(list.begin(), list.end(), c) == list.end()) complement.push_back(c);
    }
    list = std::move(complement);
  }
  std::sort(list.begin(), list.end());
  return list;
}

// A repetition number: an integer read from the start of the piece, white space
// and a sign allowed, the rest ignored. Values beyond 32 bits saturate.
inline int parseRepetitionNumber(const std::string& piece, const std::string& text) {
  if (piece.empty()) failIllegalPattern(text);
  const char* start = piece.c_str();
  char* end = nullptr;
  const long long value = std::strtoll(start, &end, 10);
  if (end == start) failIllegalPattern(text);
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The (minCount, maxCount) of the repetition suffix at p; p moves past it.
// No suffix means exactly once; 2147483647 stands for no upper bound.
inline std::pair<int, int> parseRepetition(const std::string& text, std::size_t& p) {
  const std::pair<int, int> once{1, 1};
  if (p >= text.size()) return once;
  for (auto [mark, counts] :
       {std::pair{'?', std::pair{0, 1}}, std::pair{'*', std::pair{0, INT_MAX}},
        std::pair{'+', std::pair{1, INT_MAX}}}) {
    if (isUnescapedAt(text, p, mark)) {
      ++p;
      return counts;
    }
  }
  if (!isUnescapedAt(text, p, '{')) return once;

  ++p;
  std::vector<std::string> pieces;
  std::string current;
  while (p < text.size() && !isUnescapedAt(text, p, '}')) {
    if (isUnescapedAt(text, p, ',')) {
      pieces.push_back(std::move(current));
      current.clear();
      ++p;
      continue;
    }
    if (text[p] == '\\') ++p;
    current += patternCharAt(text, p);
    ++p;
  }
  if (!current.empty()) pieces.push_back(std::move(current));
  if (!isUnescapedAt(text, p, '}')) failIllegalPattern(text);
  ++p;

  if (pieces.size() != 1 && pieces.size() != 2) failIllegalPattern(text);
  const int first = parseRepetitionNumber(pieces[0], text);
  if (pieces.size() == 1) return {first, first};
  const int second = parseRepetitionNumber(pieces[1], text);
  if (second < first) failIllegalPattern(text);
  return {first, second};
}

}  // namespace umpira::detail

// A node of a parsed pattern, one of three kinds:
//   alternatives: no characters, two or more subpatterns in the order written;
//   group: no characters, exactly one subpattern (the content of the parentheses);
//   element: its characters and repetition counts, and the rest of the sequence
//     as its one subpattern, or none when it ends the text.
// A pattern is a value: copying it copies the whole tree.
class pattern {
 public:
  pattern() = default;  // no characters, no subpatterns: the empty text only
  explicit pattern(const std::string& text);

  bool corresponds(const std::string& text) const { return correspondsFrom(text, 0); }
  bool correspondsFrom(const std::string& text, std::size_t position) const;

  // A random text of the pattern, drawn from rnd.
  std::string next(random_t& rnd) const;

 private:
  using PendingPieces = std::vector<std::pair<pattern*, std::string>>;
  void parsePiece(const std::string& text, PendingPieces& pending);
  std::size_t countMembersFrom(const std::string& text, std::size_t position,
                               std::size_t limit) const;

  std::vector<pattern> subpatterns;
  std::vector<signed char> charSet;  // sorted ascending, repeats kept
  int minCount = 0;
  int maxCount = 0;  // 2147483647: no upper bound; 0 or less: no characters
};

namespace umpira::detail {

// The text without its unescaped blanks; escaped blanks keep their backslash.
inline std::string withoutBlanks(const std::string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!isUnescapedAt(text, i, ' ')) result += text[i];
  return result;
}

struct PatternStructure {
  std::vector<std::size_t> bars;  // unescaped "|" outside parentheses
  bool enclosed = false;          // the first "(" closes at the very end
};

// Counts parentheses and bars everywhere, inside sets and braces too.
inline PatternStructure scanStructure(const std::string& text) {
  PatternStructure structure;
  long long depth = 0;
  std::size_t firstClose = std::string::npos;
  for (std::size_t j = 0; j < text.size(); ++j) {
    if (isUnescapedAt(text, j, '(')) {
      ++depth;
    } else if (isUnescapedAt(text, j, ')')) {
      --depth;
      if (depth == 0 && firstClose == std::string::npos) firstClose = j;
    } else {
      if (depth < 0) failIllegalPattern(text);
      if (depth == 0 && isUnescapedAt(text, j, '|')) structure.bars.push_back(j);
    }
  }
  if (depth != 0) failIllegalPattern(text);
  structure.enclosed = !text.empty() && firstClose == text.size() - 1 &&
                       isUnescapedAt(text, 0, '(') && isUnescapedAt(text, text.size() - 1, ')');
  return structure;
}

}  // namespace umpira::detail

inline pattern::pattern(const std::string& text) {
  // Each piece of text becomes a node of its own. Pieces wait on a stack, so
  // they are parsed (and found illegal) in the order of a depth-first parse,
  // without a nested call per element of a long text.
  PendingPieces pending{{this, text}};
  while (!pending.empty()) {
    auto [node, piece] = std::move(pending.back());
    pending.pop_back();
    node->parsePiece(piece, pending);
  }
}

// Fills this node from its piece of text; the pieces of its subpatterns are
// left on the stack, the first one on top.
inline void pattern::parsePiece(const std::string& text, PendingPieces& pending) {
  using namespace umpira::detail;
  const std::string t = withoutBlanks(text);
  const PatternStructure structure = scanStructure(t);

  if (!structure.bars.empty()) {
    std::vector<std::string> alternatives;
    std::size_t start = 0;
    for (std::size_t bar : structure.bars) {
      alternatives.push_back(t.substr(start, bar - start));
      start = bar + 1;
    }
    alternatives.push_back(t.substr(start));
    subpatterns.resize(alternatives.size());
    for (std::size_t i = alternatives.size(); i-- > 0;)
      pending.emplace_back(&subpatterns[i], std::move(alternatives[i]));
    return;
  }

  if (structure.enclosed) {
    subpatterns.resize(1);
    pending.emplace_back(&subpatterns[0], t.substr(1, t.size() - 2));
    return;
  }

  std::size_t p = 0;
  charSet = parseCharSet(t, p);
  std::tie(minCount, maxCount) = parseRepetition(t, p);
  if (p < t.size()) {
    subpatterns.resize(1);
    pending.emplace_back(&subpatterns[0], t.substr(p));
  }
}

// How many characters from the position on, at most limit, belong to the set.
inline std::size_t pattern::countMembersFrom(const std::string& text, std::size_t position,
                                             std::size_t limit) const {
  std::size_t count = 0;
  while (count < limit && position + count < text.size() &&
         std::binary_search(charSet.begin(), charSet.end(),
                            static_cast<signed char>(text[position + count])))
    ++count;
  return count;
}

inline bool pattern::correspondsFrom(const std::string& text, std::size_t position) const {
  // Greedy, without backtracking: an element takes every character it can (up
  // to maxCount) and gives none back; alternatives are tried in order, each
  // one from the same place. The nodes to try wait on a stack, first on top.
  std::vector<std::pair<const pattern*, std::size_t>> toTry{{this, position}};
  while (!toTry.empty()) {
    auto [node, pos] = toTry.back();
    toTry.pop_back();
    if (node->maxCount > 0) {
      // Counting stops at maxCount: since minCount never exceeds it, the
      // element takes the same characters as with a count of the whole run.
      const std::size_t taken =
          node->countMembersFrom(text, pos, static_cast<std::size_t>(node->maxCount));
      if (static_cast<long long>(taken) < node->minCount) continue;
      pos += taken;
    }
    if (node->subpatterns.empty()) {
      if (pos == text.size()) return true;
      continue;
    }
    for (auto it = node->subpatterns.rbegin(); it != node->subpatterns.rend(); ++it)
      toTry.emplace_back(&*it, pos);
  }
  return false;
}

inline std::string pattern::next(random_t& rnd) const {
  // Draws, node by node: the count, the characters, then the index of the
  // subpattern to continue with (drawn even when there is only one).
  std::string text;
  for (const pattern* node = this;;) {
    ensure(node->maxCount != INT_MAX,
           "pattern::next(random_t& rnd): can't process character '*' for generation");
    if (node->maxCount > 0) {
      const int count = rnd.next(node->minCount, node->maxCount);
      const int setSize = static_cast<int>(node->charSet.size());
      for (int i = 0; i < count; ++i) text += static_cast<char>(node->charSet[rnd.next(setSize)]);
    }
    if (node->subpatterns.empty()) return text;
    node = &node->subpatterns[rnd.next(static_cast<int>(node->subpatterns.size()))];
  }
}

namespace umpira::detail {

// The message for a token or line that does not correspond to its pattern;
// the pattern is quoted exactly as the caller wrote it.
inline std::string patternMismatchMessage(const std::string& namedSubject,
                                          const std::string& plainSubject, const std::string& value,
                                          const std::string& ptrn, const std::string& name) {
  const std::string quotedPattern = "doesn't correspond to pattern \"" + ptrn + "\"";
  if (name.empty()) return plainSubject + " \"" + shortenForMessage(value) + "\" " + quotedPattern;
  return namedSubject + " [name=" + name + "] equals to \"" + shortenForMessage(value) + "\", " +
         quotedPattern;
}

}  // namespace umpira::detail

inline std::string InStream::readLine(const std::string& ptrn, const std::string& name) {
  const pattern checked(ptrn);  // a malformed pattern fails before anything is read
  std::string line = readLine();
  if (!checked.corresponds(line))
    finish(PresentationError,
           umpira::detail::patternMismatchMessage("Line", "Line", line, ptrn, name));
  return line;
}

inline std::string InStream::readString(const std::string& ptrn, const std::string& name) {
  return readLine(ptrn, name);
}

inline std::string InStream::nextToken(const std::string& ptrn, const std::string& name) {
  const pattern checked(ptrn);
  std::string token = nextToken();
  if (!checked.corresponds(token))
    finish(PresentationError,
           umpira::detail::patternMismatchMessage("Token parameter", "Token", token, ptrn, name));
  return token;
}

inline std::string InStream::readToken(const std::string& ptrn, const std::string& name) {
  return nextToken(ptrn, name);
}
