// The outcome of one solution on one test, as a judge reports it.
#pragma once

#include <optional>
#include <string>

// OutputLimit: a file the run wrote ("quelmar.out", standard error) went
// past the output limit.
enum class Verdict { Ok, WrongAnswer, TimeLimit, MemoryLimit, RuntimeError, OutputLimit };

inline constexpr Verdict kAllVerdicts[] = {Verdict::Ok,           Verdict::WrongAnswer,
                                           Verdict::TimeLimit,    Verdict::MemoryLimit,
                                           Verdict::RuntimeError, Verdict::OutputLimit};

// The short names used in the expectations file and the tables.
inline const char* verdictName(Verdict v) {
  switch (v) {
    case Verdict::Ok:
      return "OK";
    case Verdict::WrongAnswer:
      return "WA";
    case Verdict::TimeLimit:
      return "TL";
    case Verdict::MemoryLimit:
      return "ML";
    case Verdict::RuntimeError:
      return "RE";
    case Verdict::OutputLimit:
      return "OL";
  }
  return "?";
}

inline std::optional<Verdict> verdictFromName(const std::string& name) {
  for (Verdict v : kAllVerdicts)
    if (name == verdictName(v)) return v;
  return std::nullopt;
}

// ejudge's status numbers, the first number of each line the valuer reads.
// ejudge has no status of its own for an output past the limit: its limit is
// the file-size limit of the run, which ends a program writing past it with
// SIGXFSZ, and that is a run-time error (2).
inline int ejudgeStatus(Verdict v) {
  switch (v) {
    case Verdict::Ok:
      return 0;
    case Verdict::RuntimeError:
    case Verdict::OutputLimit:
      return 2;
    case Verdict::TimeLimit:
      return 3;
    case Verdict::WrongAnswer:
      return 5;
    case Verdict::MemoryLimit:
      return 12;
  }
  return 2;
}

// What the invoker measured and decided for one run.
struct RunOutcome {
  Verdict verdict = Verdict::RuntimeError;
  long cpuMillis = 0;  // user plus system time of the solution
  long peakKib = 0;    // peak resident memory
  std::string detail;  // why, for anything but OK: "signal 6 (Aborted)", "line 3 differs"
  // Stopped by the judge (CPU cap, wall clock) before it ended by itself:
  // cpuMillis is how far it got, not what it needed.
  bool stopped = false;
};
