#pragma once

#include <sys/types.h>

#include <chrono>
#include <compare>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>
#include <thread>

#include "display/metrics.h"

// Xlib waits for a server's answer for ever, and one that accepts and never
// answers would hold the run for ever too.
namespace display::x11 {

// While it lives, a thread of its own waits out `limit`; if the set-up has
// not met the deadline by then, the sockets opened since it was made are
// shut down, so that the library's blocking read returns and the set-up
// fails, closing them itself. The thread is the platform's only other one,
// and ends with Met or the destructor.
class ConnectDeadline {
 public:
  explicit ConnectDeadline(std::chrono::milliseconds limit);
  ConnectDeadline(const ConnectDeadline&) = delete;
  ConnectDeadline& operator=(const ConnectDeadline&) = delete;
  ~ConnectDeadline() = default;

  // Ends the watch: nothing is cut from here on. False if it was too late.
  bool Met();
  // Whether the sockets were cut, the watch going on or not.
  bool Cut();

  struct Socket {
    int fd;
    dev_t device;
    ino_t inode;
    auto operator<=>(const Socket&) const = default;
  };

 private:
  void Watch(std::stop_token stop, std::chrono::milliseconds limit);

  const std::set<Socket> before_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  bool over_ = false;
  bool cut_ = false;
  std::jthread watcher_;  // last, so that it starts with the rest in place
};

// The line for a display, already printable, that did not meet `limit`.
std::string DidNotAnswer(const std::string& display, std::chrono::seconds limit);

}  // namespace display::x11
