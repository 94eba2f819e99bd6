#pragma once

#include <cstdint>
#include <string>

// A byte stream from the compositor, read as it comes, each read stamped.
namespace startup {

class Channel {
 public:
  // Takes ownership of `fd`.
  explicit Channel(int fd) : fd_(fd) {}
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  ~Channel();

  int Fd() const { return fd_; }

  // Waits up to `deadline` (on Now()'s clock) and appends what has come to
  // Pending(). Returns when it came, stamped on waking before the read, or 0
  // at the deadline. Throws std::runtime_error at the end of the stream.
  std::int64_t Read(std::int64_t deadline);

  std::string& Pending() { return pending_; }

 private:
  int fd_;
  std::string pending_;
};

}  // namespace startup
