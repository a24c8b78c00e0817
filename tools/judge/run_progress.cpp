/*
 * Hands each finished run to the progress line, which supplies the counts.
 */
#include "run_progress.h"

void RunProgress::finished(const std::string& what) {
  line_.countOne(
      [&](size_t done, size_t total) {
        return "[" + std::to_string(done) + "/" + std::to_string(total) + "] " + what;
      },
      ProgressLine::Elsewhere::Print);
}
