/*
 * Reads and writes whole files through C stdio in binary mode, turning failures into exceptions
 * that carry the path and the system's reason. readFileText is built on readFileTextIfAny, where
 * only a failed open gives nothing; a read that breaks off midway still throws.
 */
#include "file_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string failure(const char* what, const fs::path& file, int error) {
  return std::string("cannot ") + what + " " + file.string() +
         (error != 0 ? std::string(": ") + std::strerror(error) : "");
}

}  // namespace

std::optional<std::string> readFileTextIfAny(const fs::path& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return std::nullopt;
  std::string text;
  char block[65536];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, in)) > 0) text.append(block, got);
  const bool failed = std::ferror(in) != 0;
  // Saved before fclose, which may change errno.
  const int error = errno;
  std::fclose(in);
  if (failed) throw std::runtime_error(failure("read", file, error));
  return text;
}

std::string readFileText(const fs::path& file) {
  errno = 0;
  auto text = readFileTextIfAny(file);
  if (!text) throw std::runtime_error(failure("read", file, errno));
  return *text;
}

void writeFileText(const fs::path& file, const std::string& text) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) throw std::runtime_error(failure("write", file, errno));
  int error = 0;  // the first failure's
  // Keeps only the first failure, since later calls can overwrite errno; EIO stands in when a call
  // fails without setting it.
  auto note = [&error](bool done) {
    if (!done && error == 0) error = errno != 0 ? errno : EIO;
  };
  errno = 0;
  note(std::fwrite(text.data(), 1, text.size(), out) == text.size());
  note(std::fflush(out) == 0);
  note(std::fclose(out) == 0);
  if (error != 0) throw std::runtime_error(failure("write", file, error));
}
