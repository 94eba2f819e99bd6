#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A limit the child gets before it execs (setrlimit's resource and its
// soft and hard value).
struct ResourceLimit {
  int resource;
  rlim_t value;
};

// Sets each limit; false if one cannot be set. Async-signal-safe, for a
// child between fork and exec.
bool SetLimits(const std::vector<ResourceLimit>& limits);

// How a child is set up beyond its arguments.
struct ChildSetup {
  // The test's environment changed by these, in order: each "NAME=value"
  // sets NAME, each bare "NAME" removes it.
  std::vector<std::string> environment;
  std::string errors = "/dev/null";   // the file its standard error goes to
  std::string output = "/dev/null";   // and its standard output
  int outputFd = -1;                  // its standard output instead, where given
  std::vector<ResourceLimit> limits;  // beside the test's own
};

// A child process, killed and reaped when it goes. It starts with every
// signal as a fresh process has it, whatever the test runner set, reads
// /dev/null and inherits the descriptors not marked close-on-exec.
class Child {
 public:
  Child() = default;
  Child(const std::vector<std::string>& argv, const ChildSetup& setup);
  // Runs `argv` with its environment so changed, its standard error to
  // `errors`, its standard output to /dev/null, under `limits`.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
        const std::string& errors = "/dev/null", const std::vector<ResourceLimit>& limits = {});
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  ~Child();

  pid_t Pid() const { return pid_; }
  // Sends `signal`, and SIGCONT so that a stopped child acts on it; one
  // that it does not end gets SIGKILL a few seconds later. Reaps it.
  void Kill(int signal);
  // Holds it still, as a busy or swapped-out process is, until Continue;
  // false if it ended instead.
  bool Stop();
  void Continue();
  // Its exit status, if it ends within `limit`; a signal counts as 128 + it.
  std::optional<int> Exit(std::chrono::milliseconds limit);
  // The signal that ended it, once Exit has seen it end; 0 for an exit.
  int EndingSignal() const { return endingSignal_; }

 private:
  pid_t pid_ = -1;
  int endingSignal_ = 0;
};

struct CommandResult {
  int status = -1;
  std::string out;
};

// Runs a shell command; `out` is its standard output.
CommandResult RunShell(const std::string& command);

// Where a helper started by a test writes its one-line error, for the
// exception to quote: a file in memory, which nothing has to remove however
// the test ends.
class ErrorFile {
 public:
  ErrorFile();
  ErrorFile(const ErrorFile&) = delete;
  ErrorFile& operator=(const ErrorFile&) = delete;
  ~ErrorFile();

  // The child opens this before it execs, while it still has the file.
  std::string Path() const;
  // Its first line.
  std::string Text() const;

 private:
  int fd_;
};

// One line from `fd`, without its newline; what there is at the end.
std::string ReadLine(int fd);
