#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "child.h"
#include "display/rect.h"
#include "scratch_dir.h"

// A real headless compositor for the tests, started and judged ready by
// scripts/lib/wayland_session.sh: weston, or sway as an unprivileged user.
namespace wltest {

enum class Kind { kWeston, kSway };

struct CompositorConfig {
  Kind kind = Kind::kWeston;
  display::Size output{1024, 768};  // logical
  int scale = 1;
  int secondScale = 0;       // sway: a second output right of the first, at this scale
  bool panel = true;         // weston's desktop shell with its panel
  bool protocolLog = false;  // every message, into Log()
};

// What weston's desktop shell shows where no window is.
constexpr std::uint32_t kBackground = 0x204060;

class Compositor {
 public:
  explicit Compositor(CompositorConfig config = {});
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;
  ~Compositor();

  const CompositorConfig& Config() const { return config_; }
  const std::string& Socket() const { return socket_; }
  const std::string& RuntimeDir() const { return runtimeDir_; }
  // What a client of this compositor, and of no X server, runs with.
  std::vector<std::string> ClientEnvironment() const;
  // Runs a shell command as such a client.
  CommandResult Run(const std::string& command) const;
  // The same, for commands that must succeed: their standard output.
  std::string Tool(const std::string& command) const;
  // What the compositor has written so far.
  std::string Log() const;
  // Ends the compositor now with `signal`, as a crash or a shutdown would.
  void Kill(int signal);

 private:
  CompositorConfig config_;
  ScratchDir folder_;  // its log, kept until the script has gone
  Child session_;      // the script, which started it
  pid_t pid_ = -1;
  std::string socket_;
  std::string runtimeDir_;
  std::string swaySocket_;  // "-" for weston
};

}  // namespace wltest
