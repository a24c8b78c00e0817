// A hint to the processor that memory will be read soon.
#pragma once

inline void prefetchLine(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;  // no such hint on this compiler: nothing to do
#endif
}
