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

// Its own number from 700 up, where no test's Xvfb goes.
int BindFree(int listener) {
  for (int n = 700; n < 1700; ++n) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path + 1, sizeof address.sun_path - 2);  // abstract: a leading NUL
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), length) == 0) return n;
  }
  throw std::runtime_error("no free abstract X socket name");
}

bool Readable(int fd, std::stop_token& stop) {
  pollfd watch{fd, POLLIN, 0};
  while (!stop.stop_requested()) {
    if (poll(&watch, 1, 50) > 0) return true;
  }
  return false;
}

}  // namespace

FakeServer::FakeServer(std::string reply)
    : listener_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)), reply_(std::move(reply)) {
  if (listener_ < 0) throw std::runtime_error("socket failed");
  name_ = ":" + std::to_string(BindFree(listener_));
  if (listen(listener_, 4) != 0) throw std::runtime_error("listen failed");
  thread_ = std::jthread([this](std::stop_token stop) { Serve(std::move(stop)); });
}

FakeServer::~FakeServer() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
  close(listener_);
}

void FakeServer::Serve(std::stop_token stop) {
  std::vector<int> clients;
  while (Readable(listener_, stop)) {
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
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

// CARD16s in the client's byte order, which on the same machine is ours.
std::string SetupHeader(int status, std::size_t reasonLength, std::size_t units) {
  const std::uint16_t fields[] = {11, 0, static_cast<std::uint16_t>(units)};
  std::string header = {static_cast<char>(status), static_cast<char>(reasonLength)};
  header.append(reinterpret_cast<const char*>(fields), sizeof fields);
  return header;
}

std::string SetupFailed(const std::string& reason) {
  const std::size_t padded = (reason.size() + 3) / 4 * 4;
  return SetupHeader(0, reason.size(), padded / 4) + reason +
         std::string(padded - reason.size(), '\0');
}

}  // namespace x11test
