// A descriptor of a process (pidfd): it becomes readable when the process
// ends, and a signal sent by it cannot reach another process that got the
// same number since.
#pragma once

#include <errno.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

// A descriptor of process `pid`, or -1 (errno set) where the kernel has none.
inline int openProcessHandle(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  errno = ENOSYS;
  return -1;
#endif
}

// Sends `signal` to the process of `handle`; 0 only asks whether it is alive.
inline bool signalByHandle(int handle, int signal) {
#ifdef SYS_pidfd_send_signal
  return syscall(SYS_pidfd_send_signal, handle, signal, nullptr, 0) == 0;
#else
  (void)handle;
  (void)signal;
  errno = ENOSYS;
  return false;
#endif
}
