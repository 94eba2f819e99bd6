#pragma once

#include <chrono>
#include <string>

#include "display/metrics.h"

// Xlib waits for a server's answer for ever, and one that accepts and never
// answers would hold the run for ever too.
namespace display::x11 {

// While it lives, a timer runs; if the set-up has not met the deadline when
// it fires, the sockets opened since it was made are shut down, so that the
// library's blocking read returns and the set-up fails, closing them
// itself. A timer signal rather than a watching thread: a start-up pays for
// neither a thread nor the code it would pull in. One at a time.
class ConnectDeadline {
 public:
  explicit ConnectDeadline(std::chrono::milliseconds limit);
  ConnectDeadline(const ConnectDeadline&) = delete;
  ConnectDeadline& operator=(const ConnectDeadline&) = delete;
  ~ConnectDeadline();

  // Ends the watch: nothing is cut from here on. False if it was too late.
  bool Met();
  // Whether the sockets were cut, the watch going on or not.
  bool Cut() const;

 private:
  bool armed_ = false;
};

// The line for a display, already printable, that did not meet `limit`.
std::string DidNotAnswer(const std::string& display, std::chrono::seconds limit);

}  // namespace display::x11
