#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "child.h"
#include "display/rect.h"
#include "scratch_dir.h"

// A real headless compositor for the tests, started and judged ready by
// scripts/lib/wayland_session.sh: weston, sway, KWin, GNOME Shell, phoc or
// cage, each in a runtime directory (and on buses) of its own, so that
// tests under them may run side by side.
namespace wltest {

enum class Kind { kWeston, kSway, kKwin, kGnome, kPhoc, kCage };

// The session script's name of it.
const char* NameOf(Kind kind);

struct CompositorConfig {
  Kind kind = Kind::kWeston;
  display::Size output{1024, 768};  // logical; cage's is its own, 1280x720
  int scale = 1;
  int scale120 = 0;           // KWin: a fractional scale instead, in 120ths
  int secondScale = 0;        // sway: a second output right of the first, at this scale
  bool panel = true;          // weston's desktop shell with its panel
  bool protocolLog = false;   // every message, into Log()
  bool serverFrames = false;  // cage: says it draws frames (it draws none)
};

// The output's scale in 120ths, as the fractional-scale protocol gives it.
int Scale120Of(const CompositorConfig& config);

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
  std::string swaySocket_;  // "-" but for sway
  std::string bus_;         // the session bus's address; "-" but for KWin and GNOME Shell
};

}  // namespace wltest
