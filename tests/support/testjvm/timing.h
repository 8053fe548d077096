#pragma once
// Start-up timing for the benchmark in bench/ (off unless the environment
// variable ZELT_TESTJVM_TIMING is set). The library notes, as system time,
// when it was loaded and when JNI_CreateJavaVM was entered, and on entry to a
// test program's main it writes those together with the time of that entry
// and the process's peak working set. Nothing is written before main, so the
// work before main is the same as in an untimed run.
namespace zelt::testjvm {

// First thing in JNI_CreateJavaVM.
void noteCreateEntered();
// First thing on entry to a test program's main: writes the timing.* keys.
void recordMainTiming();

}  // namespace zelt::testjvm
