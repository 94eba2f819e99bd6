/*
 * Learns from sway's IPC socket when a child's window appears. The constructor connects, then
 * sends two requests through Ask, which frames each with Send and reads until Next can cut a whole
 * reply from the stream's pending bytes. Afterwards the same Next hands events to FirstBuffer,
 * whose test picks the one that is new and carries the child's pid. Next drops the message type,
 * so a reply is told from an event only by its place in the stream.
 */
#include "sway_watch.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <stdexcept>

namespace startup {
namespace {

// A message: the magic, the payload's length and its type, in the host's
// byte order, then the payload.
constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
// 14 bytes: 6 of magic, 4 of length, 4 of type.
constexpr std::size_t kHeader = sizeof kMagic + 2 * sizeof(std::uint32_t);
constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kSubscribe = 2;

const std::regex kNew(R"("change":\s*"new")");
const std::regex kPid(R"("pid":\s*([0-9]+))");

int Connect() {
  const char* path = std::getenv("SWAYSOCK");
  sockaddr_un address{};
  // The path needs room for its terminating zero, so a length equal to the array's size is refused
  // too; the strcpy below relies on this check.
  if (path == nullptr || std::strlen(path) >= sizeof address.sun_path) {
    throw std::runtime_error("SWAYSOCK does not name sway's socket");
  }
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    throw std::runtime_error("cannot connect to sway at SWAYSOCK");
  }
  return fd;
}

void Send(int fd, std::uint32_t type, const std::string& payload) {
  std::string message(kMagic, sizeof kMagic);
  const auto length = static_cast<std::uint32_t>(payload.size());
  message.append(reinterpret_cast<const char*>(&length), sizeof length);
  message.append(reinterpret_cast<const char*>(&type), sizeof type);
  message += payload;
  if (write(fd, message.data(), message.size()) != static_cast<ssize_t>(message.size())) {
    throw std::runtime_error("cannot write to sway's socket");
  }
}

}  // namespace

SwayWatch::SwayWatch() : CompositorWatch(Connect()) {
  // Floating, so that each window keeps the size it asks for, as under
  // weston.
  Ask(kRunCommand, R"(for_window [app_id=".*"] floating enable)", "the floating rule");
  Ask(kSubscribe, R"(["window"])", "the subscription to window events");
}

// Takes the next message as the reply, whatever its type. The floating rule therefore goes out
// before the subscription: no window event can stand ahead of its reply. The deadline is set once,
// so a reply that comes in pieces does not extend it.
void SwayWatch::Ask(std::uint32_t type, const std::string& payload, const char* what) {
  Send(Stream().Fd(), type, payload);
  std::string reply;
  const std::int64_t end = Now() + 5'000'000'000;
  while (!Next(reply)) {
    if (Stream().Read(end) == 0) throw std::runtime_error("sway does not answer");
  }
  if (reply.find("true") == std::string::npos) {
    throw std::runtime_error(std::string("sway refused ") + what);
  }
}

bool SwayWatch::Next(std::string& unit) {
  std::string& pending = Stream().Pending();
  if (pending.size() < kHeader) return false;
  if (pending.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) {
    throw std::runtime_error("sway's socket speaks another protocol");
  }
  std::uint32_t length = 0;
  std::memcpy(&length, pending.data() + sizeof kMagic, sizeof length);
  // With a length of 20, nothing is taken until 34 bytes are there; a partial message stays in the
  // pending bytes for the next call.
  if (pending.size() < kHeader + length) return false;
  unit.assign(pending, kHeader, length);
  pending.erase(0, kHeader + length);
  return true;
}

std::int64_t SwayWatch::FirstBuffer(Child& child, Milliseconds limit) {
  const std::string pid = std::to_string(child.Pid());
  return Until(child, limit, [&](const std::string& event) {
    std::smatch match;
    // The pattern takes the whole run of digits, so a child 123 does not match an event for 1234.
    return std::regex_search(event, kNew) && std::regex_search(event, match, kPid) &&
           match[1] == pid;
  });
}

}  // namespace startup
