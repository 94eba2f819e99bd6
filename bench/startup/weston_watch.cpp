#include "weston_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <regex>
#include <stdexcept>

extern char** environ;

namespace startup {
namespace {

// "[date time][proto] client 0x55d0c0 rq wl_surface@3.attach(wl_buffer@10, 0, 0)"
const std::regex kRequest(
    R"(client (0x[0-9a-f]+) rq ([a-z0-9_]+)@([0-9]+)\.([a-z0-9_]+)\((.*)\)$)");
const std::regex kRoleArgs(R"(new id xdg_surface@[0-9]+, wl_surface@([0-9]+))");

}  // namespace

WestonWatch::Logger WestonWatch::Start() {
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
  // What it has to say, the figures say.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char name[] = "weston-debug";
  char scope[] = "proto";
  char* argv[] = {name, scope, nullptr};
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, name, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(channel[1]);
  if (failed != 0) {
    close(channel[0]);
    throw std::runtime_error("cannot run weston-debug");
  }
  return {channel[0], pid};
}

WestonWatch::WestonWatch() : WestonWatch(Start()) {}

WestonWatch::WestonWatch(Logger logger) : CompositorWatch(logger.fd), logger_(logger.pid) {
  if (!Flowing()) {
    kill(logger_, SIGTERM);
    waitpid(logger_, nullptr, 0);
    throw std::runtime_error("weston-debug proto logs nothing: is weston running with --debug?");
  }
}

// Its own first requests are logged once the subscription holds.
bool WestonWatch::Flowing() {
  std::string line;
  const std::int64_t end = Now() + 5'000'000'000;
  try {
    while (!Next(line)) {
      if (Stream().Read(end) == 0) return false;
    }
    return true;
  } catch (const std::runtime_error&) {  // it ended, as it does without --debug
    return false;
  }
}

WestonWatch::~WestonWatch() {
  kill(logger_, SIGTERM);
  waitpid(logger_, nullptr, 0);
  Drain();
}

// The compositor writes the log into the pipe itself, and a write into a
// pipe nobody reads ends it with SIGPIPE: the pipe is read until the
// compositor, having seen the logger go, lets go of its end.
void WestonWatch::Drain() {
  char bytes[65536];
  const std::int64_t end = Now() + 2'000'000'000;
  while (Now() < end) {
    pollfd ready{Stream().Fd(), POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    const ssize_t got = read(ready.fd, bytes, sizeof bytes);
    if (got == 0 || (got < 0 && errno != EINTR)) return;
  }
}

bool WestonWatch::Next(std::string& unit) {
  std::string& pending = Stream().Pending();
  const auto end = pending.find('\n');
  if (end == std::string::npos) return false;
  unit.assign(pending, 0, end);
  pending.erase(0, end + 1);
  return true;
}

std::int64_t WestonWatch::FirstBuffer(Child& child, Milliseconds limit) {
  std::string client;
  std::string surface;
  bool attached = false;
  return Until(child, limit, [&](const std::string& line) {
    std::smatch request;
    if (!std::regex_search(line, request, kRequest)) return false;
    const std::string interface = request[2];
    const std::string method = request[4];
    const std::string args = request[5];
    if (client.empty()) {
      std::smatch role;
      if (interface == "xdg_wm_base" && method == "get_xdg_surface" &&
          std::regex_search(args, role, kRoleArgs)) {
        client = request[1];
        surface = role[1];
      }
      return false;
    }
    if (request[1] != client || interface != "wl_surface" || request[3] != surface) return false;
    if (method == "attach") attached = args.rfind("nil", 0) != 0;
    return method == "commit" && attached;
  });
}

}  // namespace startup
