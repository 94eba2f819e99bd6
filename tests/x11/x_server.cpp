/*
 * Runs an X server for the length of an object's life by way of a bash script. The constructor
 * starts the script and waits on a pipe for one line with the display name and two process ids;
 * commands then run against that name. Kill signals the server directly, and the destructor ends
 * the script.
 */
#include "x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <vector>

#ifndef VARNHOLT_X_SESSION
#error "VARNHOLT_X_SESSION must name scripts/lib/x_session.sh"
#endif

namespace x11test {

std::vector<std::string> OnlyX(const std::string& display) {
  return {display.empty() ? "DISPLAY" : "DISPLAY=" + display, "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
          "XDG_RUNTIME_DIR"};
}

XServer::XServer(ServerConfig config) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) +
                             "x" + std::to_string(config.depth);
  std::vector<std::string> argv = {"bash", VARNHOLT_X_SESSION,      "serve",
                                   "--fd", std::to_string(ends[1]), "--screen",
                                   screen, "--no-backing-store"};
  if (!config.sharedMemory) argv.push_back("--no-shm");
  if (!config.composite) argv.push_back("--no-composite");
  if (config.windowManager) argv.push_back("--openbox");
  // Only the read end closes on exec; the script must inherit the write end, whose number it was
  // given.
  fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  const ErrorFile errors;
  session_ = Child(argv, OnlyX(""), errors.Path());
  // While this copy stayed open, the pipe would never reach its end if the script died without
  // reporting.
  close(ends[1]);
  std::istringstream report(ReadLine(ends[0]));
  close(ends[0]);
  report >> name_ >> serverPid_ >> managerPid_;
  // A good report looks like ":7 4242 0", the last 0 meaning no window manager. All three fields
  // must parse.
  if (!report || name_.rfind(':', 0) != 0 || serverPid_ <= 0) {
    session_.Exit(std::chrono::seconds(5));
    const std::string why = errors.Text();
    throw std::runtime_error(why.empty() ? "the X session did not start" : why);
  }
}

XServer::~XServer() {
  session_.Kill(SIGTERM);
}

CommandResult XServer::Run(const std::string& command) const {
  // Exported, so that every command of a pipeline or list gets it, not just the first.
  return RunShell("export DISPLAY=" + name_ + "; " + command);
}

std::string XServer::Tool(const std::string& command) const {
  CommandResult result = Run(command);
  if (result.status != 0) throw std::runtime_error("failed: " + command);
  return result.out;
}

// The session reaps both and ends with its server. A killed server leaves
// its socket and lock; the next to take the number reclaims them.
void XServer::Kill(int signal) {
  // The guards matter: kill with 0 signals our own process group, with -1 every process it may.
  if (managerPid_ > 0) kill(managerPid_, SIGKILL);
  if (serverPid_ > 0) {
    kill(serverPid_, signal);
    kill(serverPid_, SIGCONT);  // a stopped process acts on nothing else
  }
  // Forgotten, so that a second call cannot hit processes that have since been given these ids.
  managerPid_ = -1;
  serverPid_ = -1;
  if (!session_.Exit(std::chrono::seconds(5))) session_.Kill(SIGTERM);
}

}  // namespace x11test
