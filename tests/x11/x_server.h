#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A real X server for the tests: Xvfb on a display number it finds free
// itself, optionally with a window manager, started and judged ready by
// scripts/lib/x_session.sh.
namespace x11test {

struct ServerConfig {
  bool sharedMemory = true;  // false: started without MIT-SHM
  bool windowManager = false;
  int depth = 24;
  bool composite = true;  // false: without Composite, and its 32-bit visual
};

struct CommandResult {
  int status = -1;
  std::string out;
};

// A child process, killed and reaped when it goes.
class Child {
 public:
  Child() = default;
  // Runs `argv` with DISPLAY set to `display` (unset if empty) and no
  // Wayland compositor to find, its standard error to `errors`, the rest
  // to /dev/null. It inherits the descriptors not marked close-on-exec.
  Child(const std::vector<std::string>& argv, const std::string& display,
        const std::string& errors = "/dev/null");
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  ~Child();

  pid_t Pid() const { return pid_; }
  // Sends `signal`, and SIGCONT so that a stopped child acts on it; one
  // that it does not end gets SIGKILL a few seconds later. Reaps it.
  void Kill(int signal);
  // Holds it still, as a busy or swapped-out process is, until Continue;
  // false if it ended instead.
  bool Stop();
  void Continue();
  // Its exit status, if it ends within `limit`; a signal counts as 128 + it.
  std::optional<int> Exit(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
};

class XServer {
 public:
  explicit XServer(ServerConfig config = {});
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer();

  const std::string& Name() const { return name_; }
  // Runs a shell command with DISPLAY set to this server.
  CommandResult Run(const std::string& command) const;
  // The same, for commands that must succeed: their standard output.
  std::string Tool(const std::string& command) const;
  // Ends the server now with `signal`, as a crash or a shutdown would, and
  // the window manager with SIGKILL.
  void Kill(int signal);

 private:
  Child session_;  // the script, which started the server and the manager
  pid_t serverPid_ = -1;
  pid_t managerPid_ = -1;  // 0: none
  std::string name_;
};

// Runs a shell command; `out` is its standard output.
CommandResult RunShell(const std::string& command);

}  // namespace x11test
