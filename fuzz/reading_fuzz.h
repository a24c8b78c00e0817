// What the fuzz targets share: a run that ends through the library throws
// instead of leaving the process, and arbitrary bytes become a stream.
#pragma once

#include <cstdint>
#include <cstdio>

#include "umpira.h"

struct RunEnded {
  int exitCode;
};

[[noreturn]] inline void throwRunEnded(int exitCode) {
  throw RunEnded{exitCode};
}

// The verdict lines of the many failing runs are of no interest here.
inline void endRunsByThrowing() {
  umpira::exitHook = throwRunEnded;
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
}

// Binds `stream` to the bytes; the stream closes the memory file like any other.
inline void readBytes(InStream& stream, const uint8_t* data, size_t size, bool strict) {
  static uint8_t none;  // an empty input may come without a buffer
  std::FILE* file = fmemopen(size == 0 ? &none : const_cast<uint8_t*>(data), size, "rb");
  if (file == nullptr) std::abort();
  stream.attach(file, Input);
  stream.strictMode = strict;
}
