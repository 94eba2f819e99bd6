#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "child.h"
#include "scratch_dir.h"

// How a run of the program ended.
struct Outcome {
  int exitCode = -1;  // 128 + the signal, for a run that a signal ended
  int signal = 0;     // the signal that ended the run, or 0
  std::string out;
  std::string err;
};

// How the run is set up where a test needs more than its arguments.
struct RunSetup {
  int out = -1;                         // its standard output; -1: a file read back into `out`
  std::vector<ResourceLimit> limits{};  // beside the test's own
};

// The program binary started as a user would start it, with its standard
// output and error caught in files; `setup.out`, when given, is its standard
// output instead (and Outcome::out stays empty). A run not finished is killed.
class ProgramRun {
 public:
  explicit ProgramRun(const std::vector<std::string>& args, const RunSetup& setup = {});

  pid_t Pid() const { return child_.Pid(); }
  // Waits for the run to end; one still running after two minutes is killed.
  Outcome Finish();

 private:
  ScratchDir dir_;  // before the run, which writes into it
  bool outToFile_;
  Child child_;
};

Outcome RunProgram(const std::vector<std::string>& args, const RunSetup& setup = {});

// The lines of `text`, without their newlines.
std::vector<std::string> Lines(const std::string& text);
