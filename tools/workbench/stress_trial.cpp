/*
 * Writes the test into an emptied folder, then runs the reference before the program, because the
 * program is judged against the output file the reference leaves there.
 */
#include "stress_trial.h"

#include "file_text.h"

namespace fs = std::filesystem;

TrialResult runTrial(const StressPrograms& programs, const TestCase& test,
                     const TrialFiles& files) {
  fs::remove_all(files.folder);
  fs::create_directories(files.folder);
  writeFileText(files.test(), testFileBytes(test));
  TrialResult result;
  result.reference = invokeSolution(programs.reference, files.test(), {}, programs.limits,
                                    files.folder / "reference", files.referenceOutput());
  // With no right output to judge against, the program is not run.
  if (result.referenceFailed()) return result;
  result.program = invokeSolution(programs.program, files.test(), files.referenceOutput(),
                                  programs.limits, files.folder / "program", files.programOutput());
  return result;
}
