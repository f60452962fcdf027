#pragma once
// Skipped tests are told, not counted as passed: a test that skips (a mount
// the machine cannot make, a locale it lacks) says why with GTEST_SKIP, and
// the main() of every test program lists each skipped test with its reason
// when the run ends and leaves the program with kSkippedExitCode, which
// ctest shows as "Skipped" (SKIP_RETURN_CODE, tests/CMakeLists.txt), when
// nothing failed. A program whose other tests ran shows as skipped all the
// same: one of its tests did not run here.
//
// Where ORVEX_SKIP_LOG_DIR names a folder, each program also writes its
// list to "<program>.skipped" there, one "program: Suite.Test: reason" a
// line, so that a whole run can list them at its end (.ci/run does).

namespace skip_report
{
// What ctest reads as "skipped" (the automake convention).
constexpr int kSkippedExitCode = 77;

// Records every skipped test of the run; call once before RUN_ALL_TESTS.
void install();

// The exit code of a run whose tests returned rc: kSkippedExitCode where
// rc is 0 and a test was skipped, else rc. Prints and writes the list.
int finish(int rc);
} // namespace skip_report
