#pragma once

#include <signal.h>

#include <array>

namespace display {

// The signals that end a process unless it handles them, and that a user or
// the system sends to stop it (SIGPIPE is not among them: a write reports it).
inline constexpr std::array kTerminationSignals = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM,
                                                   SIGALRM, SIGUSR1,   SIGUSR2, SIGXCPU,
                                                   SIGXFSZ, SIGVTALRM, SIGPROF};

// The termination signals held back while one exists, so that a step that
// makes, renames or removes a file is over before any of their handlers runs.
class TerminationHeld {
 public:
  TerminationHeld();
  TerminationHeld(const TerminationHeld&) = delete;
  TerminationHeld& operator=(const TerminationHeld&) = delete;
  ~TerminationHeld();

 private:
  sigset_t before_;
};

// While one exists, each termination signal that would end the process (its
// action is the default) first removes the file named by Remove(): the
// handler unlinks it, restores the default action and raises the signal
// again, so that the process ends as it would have. Signals that are ignored
// or handled elsewhere are left alone. The actions are put back on
// destruction. One at a time.
class RemovedOnTermination {
 public:
  RemovedOnTermination();
  RemovedOnTermination(const RemovedOnTermination&) = delete;
  RemovedOnTermination& operator=(const RemovedOnTermination&) = delete;
  ~RemovedOnTermination();

  // The file to remove from now on, or null for none. The caller keeps the
  // name alive, and makes or removes the file under TerminationHeld, so that
  // no handler removes a name that is not yet, or no longer, its file.
  void Remove(const char* path);

 private:
  std::array<struct sigaction, kTerminationSignals.size()> before_{};
};

// SIGPIPE ignored while one exists, so that a write to a pipe or FIFO whose
// reader has gone fails with EPIPE, to be reported as any failed write is.
class BrokenPipeReported {
 public:
  BrokenPipeReported();
  BrokenPipeReported(const BrokenPipeReported&) = delete;
  BrokenPipeReported& operator=(const BrokenPipeReported&) = delete;
  ~BrokenPipeReported();

 private:
  struct sigaction before_ {};
};

}  // namespace display
