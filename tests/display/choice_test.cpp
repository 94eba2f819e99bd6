#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "display/display.h"
#include "scratch_dir.h"

// Which display a run opens, where no compositor and no X server answer: the
// line of the failure tells which was tried last.
namespace {

using display::Backend;

const char* const kVariables[] = {"WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR",
                                  "DISPLAY"};

// Sets the variables a choice reads for its life, and puts back what was.
class Environment {
 public:
  explicit Environment(const std::map<std::string, std::string>& values) {
    for (const char* name : kVariables) {
      const char* old = ::getenv(name);
      if (old != nullptr) saved_[name] = old;
      const auto value = values.find(name);
      if (value == values.end()) {
        ::unsetenv(name);
      } else {
        ::setenv(name, value->second.c_str(), 1);
      }
    }
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
  ~Environment() {
    for (const char* name : kVariables) {
      const auto old = saved_.find(name);
      if (old == saved_.end()) {
        ::unsetenv(name);
      } else {
        ::setenv(name, old->second.c_str(), 1);
      }
    }
  }

 private:
  std::map<std::string, std::string> saved_;
};

// A socket file nobody listens on any more: connecting is refused.
void LeaveDeadSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

enum class Runtime { kUnset, kEmpty, kPlainFile, kDeadSocket };

struct Case {
  const char* what;
  Backend backend;
  std::optional<std::string> waylandDisplay;
  Runtime runtime;
  std::string xName;  // --display; empty: none, and no $DISPLAY either
  std::string line;   // the failure expected, from the rules of the choice
};

std::string XUnnamed() {
  return "no display: $DISPLAY is not set (use --offscreen --screenshot FILE to write the window "
         "to a PNG file instead)";
}
std::string XRefused(const std::string& name) {
  return "cannot open display '" + name +
         "' (use --offscreen --screenshot FILE to write the window to a PNG file instead)";
}
std::string WaylandMissing(const std::string& name, const std::string& why) {
  return "cannot open Wayland display '" + name + "': " + why +
         " (use --offscreen --screenshot FILE to write the window to a PNG file instead)";
}

TEST(BackendChoice, TheFailureNamesTheDisplayTheRulesChoose) {
  if (!VARNHOLT_HAS_X11 || !VARNHOLT_HAS_WAYLAND) {
    GTEST_SKIP() << "a choice between displays needs a build with both";
  }
  const std::string noFile = std::strerror(ENOENT);
  const std::string refused = std::strerror(ECONNREFUSED);
  const std::string x = ":987654";  // no X server has this number
  const Case kCases[] = {
      // auto tries Wayland only where a compositor is named or its
      // default socket exists.
      {"auto, nothing named", Backend::kAuto, std::nullopt, Runtime::kEmpty, "", XUnnamed()},
      {"auto, no runtime directory", Backend::kAuto, std::nullopt, Runtime::kUnset, "", XUnnamed()},
      {"auto, wayland-0 not a socket", Backend::kAuto, std::nullopt, Runtime::kPlainFile, "",
       XUnnamed()},
      {"auto, X named", Backend::kAuto, std::nullopt, Runtime::kEmpty, x, XRefused(x)},
      // Offered but silent: X is tried next, and when it has no name either,
      // the compositor's failure is what the user needs to hear.
      {"auto, dead default socket", Backend::kAuto, std::nullopt, Runtime::kDeadSocket, "",
       WaylandMissing("wayland-0", refused)},
      {"auto, dead default socket, X named", Backend::kAuto, std::nullopt, Runtime::kDeadSocket, x,
       XRefused(x)},
      {"auto, compositor named", Backend::kAuto, "elsewhere", Runtime::kEmpty, "",
       WaylandMissing("elsewhere", noFile)},
      {"auto, compositor named, X named", Backend::kAuto, "elsewhere", Runtime::kEmpty, x,
       XRefused(x)},
      // Forced: only that one, whatever else is offered.
      {"wayland, nothing there", Backend::kWayland, std::nullopt, Runtime::kEmpty, x,
       WaylandMissing("wayland-0", noFile)},
      {"wayland, no runtime directory", Backend::kWayland, std::nullopt, Runtime::kUnset, "",
       WaylandMissing("wayland-0", "XDG_RUNTIME_DIR is not set")},
      {"wayland, dead socket", Backend::kWayland, std::nullopt, Runtime::kDeadSocket, "",
       WaylandMissing("wayland-0", refused)},
      {"wayland, unprintable name", Backend::kWayland, "a\x1b[2Jb\n", Runtime::kEmpty, "",
       WaylandMissing("a\\x1b[2Jb\\x0a", noFile)},
      {"x11, compositor offered", Backend::kX11, std::nullopt, Runtime::kDeadSocket, "",
       XUnnamed()},
      {"x11, compositor named", Backend::kX11, "elsewhere", Runtime::kEmpty, x, XRefused(x)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const ScratchDir runtime;
    if (c.runtime == Runtime::kPlainFile) WriteBytes(runtime / "wayland-0", "");
    if (c.runtime == Runtime::kDeadSocket) LeaveDeadSocket(runtime / "wayland-0");
    std::map<std::string, std::string> values;
    if (c.runtime != Runtime::kUnset) values["XDG_RUNTIME_DIR"] = runtime / "";
    if (c.waylandDisplay) values["WAYLAND_DISPLAY"] = *c.waylandDisplay;
    const Environment environment(values);

    display::Options options;
    options.backend = c.backend;
    options.name = c.xName;
    testing::internal::CaptureStderr();
    std::string line = "opened";
    try {
      display::Open(options);
    } catch (const display::Error& error) {
      line = error.what();
    }
    // Nothing a library says reaches the terminal on its own.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(line, c.line);
  }
}

}  // namespace
