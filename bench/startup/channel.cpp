/*
 * Reads the stream in chunks up to a deadline, stamping a chunk on waking, so that the time spent
 * reading it does not count.
 */
#include "channel.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "child.h"

namespace startup {

Channel::~Channel() {
  close(fd_);
}

std::int64_t Channel::Read(std::int64_t deadline) {
  for (;;) {
    const std::int64_t left = deadline - Now();
    if (left <= 0) return 0;
    pollfd watch{fd_, POLLIN, 0};
    // Rounded up to whole milliseconds: with 0.4 ms left, rounding down would poll with 0 and spin
    // until the deadline.
    const int ready = poll(&watch, 1, static_cast<int>((left + 999'999) / 1'000'000));
    const std::int64_t at = Now();
    if (ready < 0 && errno != EINTR) throw std::runtime_error("poll on the compositor failed");
    if (ready <= 0) continue;
    char bytes[65536];
    const ssize_t got = read(fd_, bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw std::runtime_error("the compositor's stream ended");
    pending_.append(bytes, static_cast<std::size_t>(got));
    return at;
  }
}

}  // namespace startup
