// SHA-256, for naming what a step of the preparation depends on and what it
// made: a collision of two keys or two files is out of the question, which a
// short checksum could not promise for the many files a cache sees.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class Sha256 {
 public:
  Sha256();
  void update(const void* data, size_t size);
  void update(std::string_view text) { update(text.data(), text.size()); }
  // The digest as 64 lower-case hexadecimal digits; the object is spent.
  std::string hexDigest();

 private:
  void compress(const unsigned char* block);

  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> block_{};
  size_t filled_ = 0;  // bytes waiting in block_
  std::uint64_t totalBytes_ = 0;
};

std::string sha256Hex(std::string_view bytes);

// The digest of every byte of `file`; throws std::runtime_error naming it
// when it cannot be read.
std::string fileSha256(const std::filesystem::path& file);
