#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

// A server of the test's own that misbehaves at set-up, on the abstract
// socket an X client on Linux tries first for ":N": nothing on the file
// system, nothing another test can see.
namespace x11test {

class FakeServer {
 public:
  // Answers each connection with `reply` and then says nothing more,
  // holding the connection open; an empty reply is a server that never
  // answers at all.
  explicit FakeServer(std::string reply);
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;
  ~FakeServer();

  const std::string& Name() const { return name_; }

 private:
  void Serve(std::stop_token stop);

  int listener_ = -1;
  std::string name_;
  std::string reply_;
  std::jthread thread_;
};

// A slow or failing link to a real server, on an abstract socket of its
// own: what the server says first is held back `delay`; with `thenSilent`,
// nothing the server says after that reaches the client.
class Relay {
 public:
  Relay(const std::string& server, std::chrono::milliseconds delay, bool thenSilent);
  Relay(const Relay&) = delete;
  Relay& operator=(const Relay&) = delete;
  ~Relay();

  const std::string& Name() const { return name_; }

 private:
  void Serve(std::stop_token stop);
  void Carry(int client, std::stop_token& stop);

  int listener_ = -1;
  std::string name_;
  std::string server_;
  std::chrono::milliseconds delay_;
  bool thenSilent_;
  std::jthread thread_;
};

// The first 8 bytes of a set-up reply: status (0 failed, 1 success, 2
// authenticate), the reason's length, protocol 11.0, and the length of what
// follows in 4-byte units.
std::string SetupHeader(int status, std::size_t reasonLength, std::size_t units);
// A refusal: the header, then the reason padded to 4 bytes.
std::string SetupFailed(const std::string& reason);

}  // namespace x11test
