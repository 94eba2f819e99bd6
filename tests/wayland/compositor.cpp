/*
 * Runs a headless compositor by way of the session script. The constructor starts the script with
 * the write end of a pipe and waits for one line that tells where the compositor is; the socket
 * and runtime directory in it then shape the environment of clients and shell commands. The
 * compositor is the script's child, not this process's, so Kill signals it by its pid and then
 * waits for the script to end.
 */
#include "compositor.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <stdexcept>

#include "read_file.h"

#ifndef VARNHOLT_WAYLAND_SESSION
#error "VARNHOLT_WAYLAND_SESSION must name scripts/lib/wayland_session.sh"
#endif

namespace wltest {
namespace {

std::string Hex(std::uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%06x", colour);
  return text;
}

// "1.5" for 180.
std::string ScaleText(int scale120) {
  // Long division, cut rather than rounded after three digits: 180 leaves 60, and 600 / 120 gives
  // the 5 of "1.5"; 160 gives "1.333".
  std::string text = std::to_string(scale120 / 120);
  if (int rest = scale120 % 120; rest != 0) {
    text += ".";
    for (int digits = 0; rest != 0 && digits < 3; ++digits) {
      rest *= 10;
      text += static_cast<char>('0' + rest / 120);
      rest %= 120;
    }
  }
  return text;
}

std::vector<std::string> SessionArguments(const CompositorConfig& config, int fd,
                                          const std::string& log) {
  const display::Size output = config.output;
  std::vector<std::string> argv = {
      "bash",         VARNHOLT_WAYLAND_SESSION, "serve", "--fd", std::to_string(fd),
      "--compositor", NameOf(config.kind),      "--log", log};
  if (config.kind != Kind::kCage) {
    argv.insert(argv.end(),
                {"--size", std::to_string(output.width) + "x" + std::to_string(output.height),
                 "--scale", ScaleText(Scale120Of(config))});
  }
  if (config.serverFrames) argv.push_back("--server-frames");
  if (config.kind == Kind::kWeston) {
    argv.insert(argv.end(), {"--background", Hex(kBackground)});
    if (!config.panel) argv.push_back("--no-panel");
  }
  if (config.secondScale != 0) {
    // A whole scale, unlike the one for --scale, so it needs no conversion from 120ths.
    argv.insert(argv.end(), {"--second-output", std::to_string(config.secondScale)});
  }
  if (config.protocolLog) argv.push_back("--protocol-log");
  return argv;
}

}  // namespace

const char* NameOf(Kind kind) {
  switch (kind) {
    case Kind::kWeston:
      return "weston";
    case Kind::kSway:
      return "sway";
    case Kind::kKwin:
      return "kwin";
    case Kind::kGnome:
      return "gnome";
    case Kind::kPhoc:
      return "phoc";
    case Kind::kCage:
      return "cage";
  }
  return "?";
}

int Scale120Of(const CompositorConfig& config) {
  return config.scale120 != 0 ? config.scale120 : config.scale * 120;
}

Compositor::Compositor(CompositorConfig config) : config_(config) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  // Only the read end closes on exec: the script must inherit the write end under the number its
  // --fd names.
  fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  const ErrorFile errors;
  session_ = Child(SessionArguments(config_, ends[1], folder_ / "log"),
                   {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR", "SWAYSOCK",
                    "DBUS_SESSION_BUS_ADDRESS"},
                   errors.Path());
  // With this copy left open, the read below would see no end of file if the script died without
  // reporting.
  close(ends[1]);
  std::istringstream report(ReadLine(ends[0]));
  close(ends[0]);
  // Fields are split at white space and taken in order, so an absent sway socket or bus must come
  // as "-"; a line with too few fields fails the stream.
  report >> socket_ >> runtimeDir_ >> pid_ >> swaySocket_ >> bus_;
  if (!report || pid_ <= 0) {
    // Gives the script time to finish first, so that its error text is complete when quoted.
    session_.Exit(std::chrono::seconds(5));
    const std::string why = errors.Text();
    throw std::runtime_error(why.empty() ? "the Wayland session did not start" : why);
  }
}

Compositor::~Compositor() {
  session_.Kill(SIGTERM);
}

std::vector<std::string> Compositor::ClientEnvironment() const {
  // A bare name unsets the variable, name=value sets it.
  std::vector<std::string> env = {"DISPLAY", "WAYLAND_SOCKET", "DBUS_SESSION_BUS_ADDRESS",
                                  "WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtimeDir_};
  env.push_back(swaySocket_ == "-" ? "SWAYSOCK" : "SWAYSOCK=" + swaySocket_);
  return env;
}

CommandResult Compositor::Run(const std::string& command) const {
  std::string exports =
      "unset DISPLAY SWAYSOCK WAYLAND_SOCKET DBUS_SESSION_BUS_ADDRESS; export WAYLAND_DISPLAY=" +
      socket_ + " XDG_RUNTIME_DIR=" + runtimeDir_ + "; ";
  if (swaySocket_ != "-") exports += "export SWAYSOCK=" + swaySocket_ + "; ";
  // Commands run here get the session bus, which ClientEnvironment withholds.
  if (bus_ != "-") exports += "export DBUS_SESSION_BUS_ADDRESS=" + bus_ + "; ";
  return RunShell(exports + command);
}

std::string Compositor::Tool(const std::string& command) const {
  CommandResult result = Run(command);
  if (result.status != 0) throw std::runtime_error("failed: " + command);
  return result.out;
}

std::string Compositor::Log() const {
  return ReadFile(folder_ / "log");
}

// The session reaps it and ends with it, removing the runtime directory.
void Compositor::Kill(int signal) {
  // kill takes 0 or -1 to mean many processes at once, so a second Kill, which finds pid_ at -1,
  // must send nothing.
  if (pid_ > 0) {
    kill(pid_, signal);
    kill(pid_, SIGCONT);  // a stopped process acts on nothing else
  }
  pid_ = -1;
  if (!session_.Exit(std::chrono::seconds(5))) session_.Kill(SIGTERM);
}

}  // namespace wltest
