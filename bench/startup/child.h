#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// The program under test, started and ended by the start-up timer.
namespace startup {

// CLOCK_MONOTONIC, in nanoseconds.
std::int64_t Now();

class Child {
 public:
  // Runs `argv`, found on $PATH, with its standard output to /dev/null and
  // its standard error kept for Said().
  // Returns once the program has been exec'd. Throws std::runtime_error if
  // it cannot be.
  explicit Child(const std::vector<std::string>& argv);
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // Kills it if it is still running.
  ~Child();

  pid_t Pid() const { return pid_; }
  // When the child called execve, on the clock of Now().
  std::int64_t ExecTime() const { return exec_; }
  bool Running();
  // What it wrote to its standard error so far.
  std::string Said() const;

  // The high-water mark of its resident memory since exec, in KiB, read
  // from the kernel while it lives; -1 if it is gone.
  long PeakRssKib() const;

  // SIGTERM, and SIGKILL if it has not gone within a second.
  void Terminate();

 private:
  pid_t pid_ = -1;
  std::int64_t exec_ = 0;
  bool reaped_ = false;
  int said_ = -1;
};

}  // namespace startup
