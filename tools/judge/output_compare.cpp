#include "output_compare.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool isBlank(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// What makes a line count: a byte that is neither blank nor a line end.
bool isContent(int c) {
  return c != '\n' && !isBlank(c);
}

// A text read a byte at a time, knowing its line and the last line that held
// content so far.
class TextCursor {
 public:
  explicit TextCursor(const ByteSource& source) : source_(source), buffer_(64 * 1024) {}

  int peek() {
    if (at_ == filled_ && !atEnd_) {
      filled_ = source_(buffer_.data(), buffer_.size());
      at_ = 0;
      atEnd_ = filled_ == 0;
    }
    return at_ < filled_ ? static_cast<unsigned char>(buffer_[at_]) : -1;
  }
  bool atEnd() { return peek() < 0; }

  // Takes the byte peek() showed.
  void take() {
    const int c = static_cast<unsigned char>(buffer_[at_++]);
    if (c == '\n') {
      ++line_;
    } else if (isContent(c)) {
      lastContentLine_ = line_;
    }
  }

  long line() const { return line_; }
  long lastContentLine() const { return lastContentLine_; }

  // Takes the rest of the line, its line end included; true when that rest
  // held content.
  bool takeRestOfLine() {
    bool content = false;
    for (int c; (c = peek()) >= 0;) {
      take();
      if (c == '\n') break;
      content = content || isContent(c);
    }
    return content;
  }

  // Takes bytes up to the first content; true when there was any.
  bool findContent() {
    for (int c; (c = peek()) >= 0; take())
      if (isContent(c)) return true;
    return false;
  }

  // Whether the text's significant lines (all up to its last line with
  // content) reach line `n`. Reads on, if it must, up to the next content.
  bool reachesLine(long n) { return lastContentLine_ >= n || findContent(); }

 private:
  const ByteSource& source_;
  std::vector<char> buffer_;
  size_t at_ = 0, filled_ = 0;
  bool atEnd_ = false;
  long line_ = 1, lastContentLine_ = 0;
};

}  // namespace

// Both texts are walked in step while their bytes agree. Where they part,
// the rest of that line decides: blank on both sides, the lines are equal
// and the walk goes on; otherwise the line differs, unless one of the texts
// has no significant line there (it ends before, bar blanks and empty
// lines), in which case it is the first line that text lacks.
std::optional<long> firstDifferingLine(const ByteSource& output, const ByteSource& answer) {
  TextCursor out(output), ans(answer);
  for (;;) {
    const int o = out.peek(), a = ans.peek();
    if (o == a) {
      if (o < 0) return std::nullopt;
      out.take();
      ans.take();
      continue;
    }
    const long line = out.line();
    const bool outDiffers = out.takeRestOfLine();
    const bool ansDiffers = ans.takeRestOfLine();
    if (!outDiffers && !ansDiffers) {
      if (!out.atEnd() && !ans.atEnd()) continue;  // equal lines; both go on
      TextCursor& ended = out.atEnd() ? out : ans;
      TextCursor& other = out.atEnd() ? ans : out;
      if (!other.findContent()) return std::nullopt;
      return ended.lastContentLine() + 1;  // the first line it lacks
    }
    // One side has content in this line; does the other reach it at all?
    TextCursor& quiet = outDiffers ? ans : out;
    if (outDiffers && ansDiffers) return line;
    if (quiet.reachesLine(line)) return line;
    return quiet.lastContentLine() + 1;
  }
}

std::optional<long> firstDifferingLine(const std::string& output, const std::string& answer) {
  auto sourceOf = [](const std::string& text) {
    return [&text, at = size_t{0}](char* buffer, size_t size) mutable {
      const size_t n = std::min(size, text.size() - at);
      std::memcpy(buffer, text.data() + at, n);
      at += n;
      return n;
    };
  };
  return firstDifferingLine(ByteSource(sourceOf(output)), ByteSource(sourceOf(answer)));
}
