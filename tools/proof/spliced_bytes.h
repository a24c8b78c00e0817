// A file made of spans of another file's bytes and a little new text, kept
// as those pieces: the mutations of a large test are written out without a
// copy of the whole test each.
#pragma once

#include <filesystem>
#include <list>
#include <string>
#include <string_view>
#include <vector>

class SplicedBytes {
 public:
  SplicedBytes() = default;
  // The pieces point into the texts added; copies would point into this one's.
  SplicedBytes(const SplicedBytes&) = delete;
  SplicedBytes& operator=(const SplicedBytes&) = delete;
  SplicedBytes(SplicedBytes&&) = default;
  SplicedBytes& operator=(SplicedBytes&&) = default;

  // Bytes of a text that outlives this object, not copied.
  SplicedBytes& keep(std::string_view original) {
    if (!original.empty()) pieces_.push_back(original);
    return *this;
  }
  // New bytes, kept here.
  SplicedBytes& add(std::string text) {
    pieces_.push_back(added_.emplace_back(std::move(text)));
    return *this;
  }

  std::string str() const;
  // Replaces `file` with the bytes; throws std::runtime_error when any byte
  // does not reach it.
  void writeTo(const std::filesystem::path& file) const;

 private:
  std::vector<std::string_view> pieces_;
  std::list<std::string> added_;  // a list, so the pieces' texts never move
};
