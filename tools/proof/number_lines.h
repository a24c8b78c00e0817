// A test file seen as what it is made of: lines of integers, one blank
// between two numbers of a line, CR LF after every line. A mutation of a
// test changes a few of its lines; the rest stay as they are.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "spliced_bytes.h"

using NumberLine = std::vector<long long>;

// The text of one line, its CR LF included.
std::string lineText(const NumberLine& numbers);

// The lines of a file in exactly this form, with the bytes they came from.
class NumberLines {
 public:
  // Nothing when `bytes` are not in this form (an admitted test always is).
  static std::optional<NumberLines> read(std::string bytes);

  size_t size() const { return lines_.size(); }
  const NumberLine& operator[](size_t i) const { return lines_[i]; }
  const std::string& bytes() const { return bytes_; }
  // Where line `i` starts in the bytes; line size() starts at the end.
  size_t start(size_t i) const { return i < starts_.size() ? starts_[i] : bytes_.size(); }

 private:
  std::vector<NumberLine> lines_;
  std::vector<size_t> starts_;
  std::string bytes_;
};

// A few lines of a file changed, and perhaps its last lines dropped; every
// other line read from the original.
class EditedLines {
 public:
  explicit EditedLines(const NumberLines& original) : original_(original), size_(original.size()) {}

  size_t size() const { return size_; }
  const NumberLine& operator[](size_t i) const {
    const auto edit = edits_.find(i);
    return edit == edits_.end() ? original_[i] : edit->second;
  }
  // Line `i` to change; a copy of the original until it is written back.
  NumberLine& edit(size_t i) { return edits_.try_emplace(i, original_[i]).first->second; }
  void dropLast() { edits_.erase(--size_); }

  // The edited file: the original bytes with the changed lines in their place.
  SplicedBytes bytes() const;

 private:
  const NumberLines& original_;
  std::map<size_t, NumberLine> edits_;
  size_t size_;
};
