#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The program binary run as a user would run it.
struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// How the run is set up where a test needs more than its arguments.
struct RunSetup {
  int out = -1;                  // its standard output; -1: a file read back into `out`
  std::size_t addressSpace = 0;  // its RLIMIT_AS in bytes; 0: the test's own
};

Outcome RunProgram(const std::vector<std::string>& args, const RunSetup& setup = {});

// The lines of `text`, without their newlines.
std::vector<std::string> Lines(const std::string& text);
