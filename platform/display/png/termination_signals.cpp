#include "termination_signals.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

namespace display {

namespace {

// What the handler removes; a plain load is all it may do with it.
std::atomic<const char*> to_remove{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

sigset_t TerminationSet() {
  sigset_t set;
  ::sigemptyset(&set);
  for (const int signal : kTerminationSignals) ::sigaddset(&set, signal);
  return set;
}

// Async-signal-safe calls only. The signal raised again stays blocked until
// the handler returns, and then ends the process with the default action.
extern "C" void RemoveAndRaise(int signal) {
  if (const char* path = to_remove.exchange(nullptr)) ::unlink(path);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

bool IsDefault(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

}  // namespace

TerminationHeld::TerminationHeld() {
  const sigset_t set = TerminationSet();
  ::pthread_sigmask(SIG_BLOCK, &set, &before_);
}

TerminationHeld::~TerminationHeld() {
  ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

RemovedOnTermination::RemovedOnTermination() {
  struct sigaction action {};
  action.sa_handler = RemoveAndRaise;
  // One handler at a time: a second signal waits for the first to end it.
  action.sa_mask = TerminationSet();
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
    ::sigaction(kTerminationSignals[i], nullptr, &before_[i]);
    if (IsDefault(before_[i])) ::sigaction(kTerminationSignals[i], &action, nullptr);
  }
}

RemovedOnTermination::~RemovedOnTermination() {
  Remove(nullptr);
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
    ::sigaction(kTerminationSignals[i], &before_[i], nullptr);
  }
}

void RemovedOnTermination::Remove(const char* path) {
  to_remove.store(path);
}

BrokenPipeReported::BrokenPipeReported() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &before_);
}

BrokenPipeReported::~BrokenPipeReported() {
  ::sigaction(SIGPIPE, &before_, nullptr);
}

}  // namespace display
