#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// How a run of the program ended.
struct Outcome {
  int exitCode = -1;  // 128 + the signal, for a run that a signal ended
  int signal = 0;     // the signal that ended the run, or 0
  std::string out;
  std::string err;
};

// The program binary started as a user would start it, with its standard
// output and error caught in files; `out`, when given, is its standard output
// instead (and Outcome::out stays empty). A run not finished is killed.
class ProgramRun {
 public:
  explicit ProgramRun(const std::vector<std::string>& args, int out = -1);
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;
  ~ProgramRun();

  pid_t Pid() const { return pid_; }
  // Waits for the run to end.
  Outcome Finish();

 private:
  std::string dir_;
  std::string outFile_;
  std::string errFile_;
  pid_t pid_ = -1;
};

Outcome RunProgram(const std::vector<std::string>& args, int out = -1);

// The lines of `text`, without their newlines.
std::vector<std::string> Lines(const std::string& text);
