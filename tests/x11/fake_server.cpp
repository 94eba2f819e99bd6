/*
 * Plays the server end of an X connection on abstract Unix sockets, either with a canned reply or
 * by passing bytes to and from a real server. Both constructors bind and listen before they start
 * their thread, so the name is usable and connections queue as soon as the object exists. The
 * serving loops wait in Readable, which looks at the stop token between short polls; the
 * destructors count on that when they request a stop and join.
 */
#include "fake_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace x11test {
namespace {

// An abstract name is every byte that `length` covers, so the length must stop at the last
// character; trailing zeros would name another socket. "/tmp/.X11-unix/X700" has 19 characters,
// which gives the offset of sun_path plus 1 plus 19.
sockaddr_un AbstractAddress(const std::string& path, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path + 1, sizeof address.sun_path - 2);  // abstract: a leading NUL
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
  return address;
}

// Its own number from 700 up, where no test's Xvfb goes.
int BindFree(int listener) {
  for (int n = 700; n < 1700; ++n) {
    socklen_t length = 0;
    const sockaddr_un address = AbstractAddress("/tmp/.X11-unix/X" + std::to_string(n), length);
    // Binding is itself the check for a free name, so two tests running at once cannot both get
    // the same number.
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), length) == 0) return n;
  }
  throw std::runtime_error("no free abstract X socket name");
}

// The listener of a test, on the first free number from 700 up.
int Listen(std::string& name) {
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) throw std::runtime_error("socket failed");
  name = ":" + std::to_string(BindFree(listener));
  if (listen(listener, 4) != 0) throw std::runtime_error("listen failed");
  return listener;
}

// Xvfb's own socket for `display` (":N"), where X clients on Linux look.
int ConnectTo(const std::string& display) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  socklen_t length = 0;
  const sockaddr_un address = AbstractAddress("/tmp/.X11-unix/X" + display.substr(1), length);
  if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    throw std::runtime_error("cannot reach the server " + display);
  }
  return fd;
}

// A timed-out or interrupted poll goes round again, so false means only that a stop was requested.
// True may also mean a hang-up, which the caller's recv then reports.
bool Readable(int fd, std::stop_token& stop) {
  pollfd watch{fd, POLLIN, 0};
  while (!stop.stop_requested()) {
    if (poll(&watch, 1, 50) > 0) return true;
  }
  return false;
}

}  // namespace

FakeServer::FakeServer(std::string reply) : reply_(std::move(reply)) {
  listener_ = Listen(name_);
  thread_ = std::jthread([this](std::stop_token stop) { Serve(std::move(stop)); });
}

FakeServer::~FakeServer() {
  thread_.request_stop();
  // Serve still polls the listener until it ends, so the join has to come before the close.
  if (thread_.joinable()) thread_.join();
  close(listener_);
}

void FakeServer::Serve(std::stop_token stop) {
  std::vector<int> clients;
  while (Readable(listener_, stop)) {
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // Kept open until the stop: closing it would show the client an end of file instead of
    // silence.
    clients.push_back(client);
    // As a real server, it answers what it was sent: the client reads a
    // reply that comes before its request as ordinary traffic.
    char request[256];
    if (reply_.empty() || !Readable(client, stop) || recv(client, request, sizeof request, 0) <= 0)
      continue;
    send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
  }
  for (int client : clients) close(client);
}

Relay::Relay(const std::string& server, std::chrono::milliseconds delay, bool thenSilent)
    : server_(server), delay_(delay), thenSilent_(thenSilent) {
  listener_ = Listen(name_);
  thread_ = std::jthread([this](std::stop_token stop) { Serve(std::move(stop)); });
}

Relay::~Relay() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
  close(listener_);
}

// One client at a time is all a test needs.
void Relay::Serve(std::stop_token stop) {
  while (Readable(listener_, stop)) {
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Carry(client, stop);
    close(client);
  }
}

void Relay::Carry(int client, std::stop_token& stop) {
  const int server = ConnectTo(server_);
  bool first = true;
  // A hang-up or error also sets revents; recv then returns 0 or less and ends the loop.
  pollfd watch[] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
  char buffer[65536];
  while (!stop.stop_requested()) {
    if (poll(watch, 2, 50) <= 0) continue;
    if (watch[0].revents != 0) {
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      send(server, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL);
    }
    if (watch[1].revents != 0) {
      const ssize_t got = recv(server, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      if (first) std::this_thread::sleep_for(delay_);
      // Later data is still read when it is dropped, so the server's sends do not fill up and its
      // closing is noticed.
      if (first || !thenSilent_) send(client, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL);
      first = false;
    }
  }
  close(server);
}

// CARD16s in the client's byte order, which on the same machine is ours.
std::string SetupHeader(int status, std::size_t reasonLength, std::size_t units) {
  const std::uint16_t fields[] = {11, 0, static_cast<std::uint16_t>(units)};
  std::string header = {static_cast<char>(status), static_cast<char>(reasonLength)};
  header.append(reinterpret_cast<const char*>(fields), sizeof fields);
  return header;
}

std::string SetupFailed(const std::string& reason) {
  // Rounds up to a multiple of 4: 5 bytes become 8, or 2 units, while 8 stay 8 and an empty reason
  // adds nothing.
  const std::size_t padded = (reason.size() + 3) / 4 * 4;
  return SetupHeader(0, reason.size(), padded / 4) + reason +
         std::string(padded - reason.size(), '\0');
}

}  // namespace x11test
