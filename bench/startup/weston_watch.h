#pragma once

#include <sys/types.h>

#include <string>

#include "compositor_watch.h"

// Weston's protocol log (`weston-debug proto`, weston run with --debug):
// every request and event of every client, written into our pipe by the
// compositor itself as it dispatches them.
namespace startup {

class WestonWatch : public CompositorWatch {
 public:
  // Starts weston-debug on $WAYLAND_DISPLAY and waits for the log to flow.
  // Throws std::runtime_error when it does not.
  WestonWatch();
  ~WestonWatch() override;

 protected:
  // The commit of the first surface given a role by get_xdg_surface since
  // Settle, with a buffer attached: the program is the only client making
  // one then.
  std::int64_t FirstBuffer(Child& child, Milliseconds limit) override;
  bool Next(std::string& unit) override;

 private:
  struct Logger {
    int fd;
    pid_t pid;
  };
  explicit WestonWatch(Logger logger);
  static Logger Start();
  bool Flowing();
  void Drain();

  pid_t logger_;
};

}  // namespace startup
