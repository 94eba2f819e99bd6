#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "child.h"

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

using ::Child;
using ::CommandResult;
using ::RunShell;

// What Child is to change in the environment so that the child has the X
// display `display` (none if empty) and no compositor to find, even when
// the tests run on a Wayland desktop.
std::vector<std::string> OnlyX(const std::string& display);

class XServer {
 public:
  explicit XServer(ServerConfig config = {});
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer();

  // Every server's screen.
  static constexpr int kScreenWidth = 1280;
  static constexpr int kScreenHeight = 1024;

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

}  // namespace x11test
