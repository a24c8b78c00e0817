/*
 * Joins the pieces in order, into one string or straight into a file.
 */
#include "spliced_bytes.h"

#include <cstdio>
#include <stdexcept>

std::string SplicedBytes::str() const {
  std::string bytes;
  for (std::string_view piece : pieces_) bytes += piece;
  return bytes;
}

void SplicedBytes::writeTo(const std::filesystem::path& file) const {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) throw std::runtime_error("cannot create " + file.string());
  bool written = true;
  for (std::string_view piece : pieces_)
    written = written && std::fwrite(piece.data(), 1, piece.size(), out) == piece.size();
  // Closing comes first: it flushes buffered bytes, which can fail too, and must happen even after
  // a short write.
  if (std::fclose(out) != 0 || !written) throw std::runtime_error("cannot write " + file.string());
}
