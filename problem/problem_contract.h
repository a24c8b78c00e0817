// What the programs and tools of the problem "quelmar" agree on: the file
// names, the limits of the test format, the full score and every program's
// exit statuses. It includes nothing and is included by its bare name, so a
// copy can stand beside any exported source.
#pragma once

// The test file the solutions read, and the verdict file they write, in the
// current folder.
constexpr const char* kTestFileName = "quelmar.in";
constexpr const char* kVerdictFileName = "quelmar.out";
// Appended by gen_old to every test file name: "12.old".
constexpr const char* kOldTestSuffix = ".old";

// A test has 1 to kMaxSegments segments, each end within
// -kCoordinateLimit .. kCoordinateLimit.
constexpr int kMaxSegments = 100000;
constexpr int kCoordinateLimit = 1000000000;

// The score of a submission that passes every test.
constexpr int kFullScore = 100;

// Exit statuses. Every program ends with 0 when it has done its job.

// The six solutions: "quelmar.in" missing or malformed, or "quelmar.out" not
// written in full. (A sweep solution that finds a wrong jury answer ends
// abnormally instead.)
constexpr int kSolutionInputOutputError = 1;

// gen and gen_old: a test file that cannot be created or written; a command
// line they cannot use.
constexpr int kGeneratorWriteFailure = 1;
constexpr int kGeneratorUsage = 2;

// The validator: the file is admitted, or rejected with one "FAIL " line.
constexpr int kValidatorAdmitted = 0;
constexpr int kValidatorRejected = 3;

// The valuer: the score is printed; its compiled-in group table is
// inconsistent (nothing read or printed); the score could not be written.
// ejudge takes either failure as a check failure, never as a score.
constexpr int kValuerScored = 0;
constexpr int kValuerBrokenTable = 43;
constexpr int kValuerWriteFailure = 44;

// prepare_package: any failure, after its message; a command line it cannot use.
constexpr int kPrepareFailure = 1;
constexpr int kPrepareUsage = 2;

// judge_solutions: every expectation held; one broke; an error stopped it.
constexpr int kJudgeExpectationsHeld = 0;
constexpr int kJudgeExpectationBroken = 1;
constexpr int kJudgeError = 2;
// judge_solutions --measure: a time limit suggested; none separates the solutions.
constexpr int kJudgeLimitSuggested = 0;
constexpr int kJudgeNoSeparatingLimit = 1;

// judge: every test passed; some test failed, or the source did not compile;
// an error of the tool stopped it.
constexpr int kWorkbenchJudgePassed = 0;
constexpr int kWorkbenchJudgeFailed = 1;
// stress: the program and the reference agreed on every seed; they disagreed
// (the test is written); an error, the reference failing on a test included.
constexpr int kWorkbenchStressAgreed = 0;
constexpr int kWorkbenchStressDisagreed = 1;
// Either: an error of the tool, or a command line it cannot use.
constexpr int kWorkbenchError = 2;
