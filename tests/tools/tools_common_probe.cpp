// What the tools' shared pieces write to this process's own output:
//   tools_common_probe progress terminal|plain   a fixed series of progress calls
//   tools_common_probe shared PROGRAM ARG...     runs PROGRAM on this process's
//                                                streams, then says how it ended
//   tools_common_probe uninterrupted FILE        interrupts itself inside a step
//                                                that must not be cut, which
//                                                then writes FILE
//   tools_common_probe unsandboxed BWRAP LAUNCHER  twice asks for a sandbox made
//                                                by BWRAP for a shell that says
//                                                whether it leads its own group
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "file_text.h"
#include "live_runs.h"
#include "process_run.h"
#include "progress.h"
#include "sandbox.h"

namespace {

void showProgress(bool onTerminal) {
  ProgressLine line(onTerminal);
  auto counted = [](const char* what) {
    return [what](size_t done, size_t total) {
      return "[" + std::to_string(done) + "/" + std::to_string(total) + "] " + what;
    };
  };
  line.startCount(2);
  line.show("working...");
  line.countOne(counted("one"), ProgressLine::Elsewhere::Print);
  line.countOne(counted("two"), ProgressLine::Elsewhere::Skip);
  line.keep("done");
  line.close();  // nothing is left to end
  line.startCount(1);
  line.countOne(counted("three"), ProgressLine::Elsewhere::Print);
  line.close();
  line.close();
}

int runShared(int argc, char** argv) {
  ProcessSpec spec;
  spec.program = argv[2];
  spec.args.assign(argv + 3, argv + argc);
  spec.stdoutFile = "/nonexistent/out";  // ignored: the output is shared
  spec.sharesOutput = true;
  const ProcessEnd end = runProcess(spec);
  std::printf("ended with %s\n", end.describe().c_str());
  return 0;
}

int interruptAStepThatMustNotBeCut(const char* file) {
  live_runs::endRunsOnInterrupt();
  {
    const live_runs::Uninterrupted step;
    kill(getpid(), SIGINT);
    while (!live_runs::interrupted()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    writeFileText(file, "finished\n");
  }
  live_runs::awaitTheEnd();
}

int runUnsandboxed(const char* bwrap, const char* launcher) {
  const Sandbox sandbox(bwrap, launcher);
  for (int run = 0; run < 2; ++run) {
    ProcessSpec spec;
    spec.program = "/bin/sh";
    spec.args = {"-c", "[ $$ = $(cut -d' ' -f5 /proc/$$/stat) ] && echo own group"};
    spec.sharesOutput = true;
    spec.sandboxed = true;
    std::fflush(stdout);
    const ProcessEnd end = sandbox.run(spec);
    std::printf("ended with %s\n", end.describe().c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 2 ? argv[1] : "";
  if (what == "progress") {
    showProgress(std::string(argv[2]) == "terminal");
    return 0;
  }
  if (what == "shared") return runShared(argc, argv);
  if (what == "uninterrupted") return interruptAStepThatMustNotBeCut(argv[2]);
  if (what == "unsandboxed" && argc == 4) return runUnsandboxed(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: tools_common_probe progress terminal|plain | shared PROGRAM ARG... | "
               "uninterrupted FILE | unsandboxed BWRAP LAUNCHER\n");
  return 2;
}
