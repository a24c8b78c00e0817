// Preloaded into a tool, stands in for the limit on a user's processes
// (ulimit -u) being reached: once QUELMAR_THREADS_ALLOWED threads have been
// started, starting another fails with EAGAIN, as it does at the limit.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const Create create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  static std::atomic<long> started{0};
  const char* allowed = std::getenv("QUELMAR_THREADS_ALLOWED");
  if (allowed && started++ >= std::atol(allowed)) return EAGAIN;
  return create(thread, attributes, start, argument);
}
