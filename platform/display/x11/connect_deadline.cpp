#include "connect_deadline.h"

#include <sys/socket.h>
#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>

namespace display::x11 {
namespace {

std::set<ConnectDeadline::Socket> OpenSockets() {
  std::set<ConnectDeadline::Socket> sockets;
  std::error_code error;
  for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    int fd = -1;
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc{}) continue;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode)) {
      sockets.insert({fd, status.st_dev, status.st_ino});
    }
  }
  return sockets;
}

}  // namespace

ConnectDeadline::ConnectDeadline(std::chrono::milliseconds limit)
    : before_(OpenSockets()),
      watcher_([this, limit](std::stop_token stop) { Watch(std::move(stop), limit); }) {}

bool ConnectDeadline::Met() {
  {
    const std::lock_guard lock(mutex_);
    over_ = true;
  }
  watcher_.request_stop();
  if (watcher_.joinable()) watcher_.join();
  return !cut_;
}

bool ConnectDeadline::Cut() {
  const std::lock_guard lock(mutex_);
  return cut_;
}

// The lock is held while cutting, so that a set-up that meets the deadline
// meanwhile is never cut after it has been told it did.
void ConnectDeadline::Watch(std::stop_token stop, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  if (wake_.wait_for(lock, stop, limit, [this] { return over_; }) || stop.stop_requested()) return;
  for (const Socket& socket : OpenSockets()) {
    if (!before_.contains(socket)) shutdown(socket.fd, SHUT_RDWR);
  }
  cut_ = true;
}

std::string DidNotAnswer(const std::string& display, std::chrono::seconds limit) {
  return "display '" + display + "' did not answer within " + std::to_string(limit.count()) +
         " seconds (use --offscreen to run without X)";
}

}  // namespace display::x11
