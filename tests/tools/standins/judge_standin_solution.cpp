// A solution stand-in for the judge's tests. Its test's second line names
// what it does: ok (writes the test back, which is the test's answer), wrong
// (the same with a line added), silent (writes nothing), sleep,
// spin, burn (as ok after 300 ms of CPU time), crash, exit3, hog
// (allocates and touches memory without end), flood (writes "quelmar.out"
// without end), huge (the same, but lets the writes fail past the file-size
// limit and exits 0), shout (the same on standard error), fifo or zero
// ("quelmar.out" made a FIFO, or a symbolic link to /dev/zero), folder
// ("quelmar.out" made a folder), device ("quelmar.out" made the device
// /dev/zero is, where it may make one), talk ("first words", then 54 000
// bytes of "chatter." lines on standard error, and exit status 3), linger (starts a child in a
// session of its own, and both sleep for ten minutes).
// Before anything it checks that it runs as a judge runs it: in a folder that
// holds nothing but "quelmar.in", with empty standard input; else exit 4.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

bool runsInAFreshBox() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  return names == std::vector<std::string>{"quelmar.in"} && std::getchar() == EOF;
}

void writeOutput(const std::string& text) {
  std::ofstream("quelmar.out", std::ios::binary) << text;
}

// Writes lines to `out` for as long as the writes succeed.
void writeWithoutEnd(std::FILE* out) {
  while (out && std::fputs("OK\n", out) >= 0) {
  }
}

}  // namespace

int main() {
  if (!runsInAFreshBox()) return 4;
  std::ifstream in("quelmar.in", std::ios::binary);
  const std::string test((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t second = test.find('\n') + 1;
  const std::string mode = test.substr(second, test.find('\n', second) - second);

  if (mode == "burn") {
    while (std::clock() < CLOCKS_PER_SEC * 3 / 10) {
    }
    writeOutput(test);
  }
  if (mode == "ok") writeOutput(test);
  if (mode == "wrong") writeOutput(test + "one more line\n");
  if (mode == "sleep") std::this_thread::sleep_for(std::chrono::seconds(60));
  if (mode == "linger") {
    if (fork() == 0) setsid();
    std::this_thread::sleep_for(std::chrono::minutes(10));
  }
  if (mode == "spin")
    for (volatile unsigned long turn = 0;; turn = turn + 1) {
    }
  if (mode == "crash") std::raise(SIGSEGV);
  if (mode == "exit3") return 3;
  if (mode == "huge" || mode == "shout") std::signal(SIGXFSZ, SIG_IGN);
  if (mode == "flood" || mode == "huge") writeWithoutEnd(std::fopen("quelmar.out", "wb"));
  if (mode == "shout") writeWithoutEnd(stderr);
  if (mode == "fifo") mkfifo("quelmar.out", 0644);
  if (mode == "zero") symlink("/dev/zero", "quelmar.out");
  if (mode == "folder") mkdir("quelmar.out", 0755);
  if (mode == "device") mknod("quelmar.out", S_IFCHR | 0644, makedev(1, 5));
  if (mode == "talk") {
    std::fputs("first words\n", stderr);
    for (int line = 0; line < 6000; ++line) std::fputs("chatter.\n", stderr);
    return 3;
  }
  if (mode == "hog") {
    std::vector<char*> blocks;
    for (;;) {
      blocks.push_back(new char[1 << 20]);
      std::memset(blocks.back(), 1, 1 << 20);
    }
  }
  return 0;
}
