#pragma once

#include <string>
#include <vector>

// The program binary run as a user would run it.
struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

Outcome RunProgram(const std::vector<std::string>& args);

// The lines of `text`, without their newlines.
std::vector<std::string> Lines(const std::string& text);
