#pragma once

#include <chrono>

// The options both timers take before what they name and run:
// [--quiet MS] [--limit MS] [--events] [--].
namespace timer {

struct TimerOptions {
  std::chrono::milliseconds quiet{150};
  std::chrono::milliseconds limit{5000};
  bool events = false;
};

// Reads them from argv[1] on into `options`; the index of the first word
// that is not one of them, or -1 for a bad option or value.
int ParseTimerOptions(int argc, char** argv, TimerOptions& options);

}  // namespace timer
