#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "compositor.h"
#include "eventually.h"
#include "expectations.h"
#include "program_run.h"
#include "screen.h"
#include "special_files.h"

// How a run ends when there is no compositor to be had, or when it goes:
// one line of the program's own and exit 1, soon, never a hang.
namespace wltest {
namespace {

using namespace std::chrono_literals;

// A socket that takes connections into its backlog and never reads them:
// a compositor that does not answer.
class SilentSocket {
 public:
  explicit SilentSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 8) != 0) {
      throw std::runtime_error("cannot listen on " + path);
    }
  }
  SilentSocket(const SilentSocket&) = delete;
  SilentSocket& operator=(const SilentSocket&) = delete;
  ~SilentSocket() { close(fd_); }

 private:
  int fd_;
};

// wl_display's error event, as a compositor sends it to end a client for
// a protocol error: the object, the code and the message.
std::vector<std::uint32_t> DisplayError(std::uint32_t code, const std::string& message) {
  const std::uint32_t length = static_cast<std::uint32_t>(message.size()) + 1;  // the NUL too
  std::vector<std::uint32_t> words = {1, 0, 1, code, length};
  std::vector<std::uint32_t> text((length + 3) / 4, 0);
  std::memcpy(text.data(), message.data(), message.size());
  words.insert(words.end(), text.begin(), text.end());
  words[1] = static_cast<std::uint32_t>(words.size() * 4) << 16;  // size; opcode 0
  return words;
}

// A compositor that answers the first request with a protocol error, and
// then keeps the connection open, so that the error is all there is to
// read.
class ErringSocket {
 public:
  ErringSocket(const std::string& path, std::vector<std::uint32_t> event)
      : listener_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (listener_ < 0 ||
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 1) != 0) {
      throw std::runtime_error("cannot listen on " + path);
    }
    server_ = std::thread([this, event = std::move(event)] {
      client_ = accept(listener_, nullptr, nullptr);
      char request[64];
      if (client_ < 0 || read(client_, request, sizeof request) <= 0) return;
      [[maybe_unused]] const auto sent = write(client_, event.data(), event.size() * 4);
    });
  }
  ErringSocket(const ErringSocket&) = delete;
  ErringSocket& operator=(const ErringSocket&) = delete;
  ~ErringSocket() {
    shutdown(listener_, SHUT_RDWR);  // an accept still waiting returns
    server_.join();
    if (client_ >= 0) close(client_);
    close(listener_);
  }

 private:
  int listener_;
  int client_ = -1;
  std::thread server_;
};

TEST_F(WaylandProgram, EndsWith1AndOneLineOnAProtocolError) {
  const std::string run = folder_ / "run";
  ASSERT_EQ(mkdir(run.c_str(), 0700), 0);
  const struct {
    const char* how;
    std::string message;
    std::string shown;
  } cases[] = {
      {"a plain message", "invalid object 7", "code 3: invalid object 7"},
      {"escapes in the message", "bad\x1b[2J \xe2\x80\xae object",
       "code 3: bad\\x1b[2J \\xe2\\x80\\xae object"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const std::string name = "erring-" + std::to_string(++n);
    const ErringSocket erring(run + "/" + name, DisplayError(3, c.message));
    Child program(
        {VARNHOLT_DEMO, "--backend", "wayland"},
        {"DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR=" + run, "WAYLAND_DISPLAY=" + name},
        folder_ / "stderr");
    EXPECT_EQ(program.Exit(3s), 1);
    ExpectOneLine(ErrorText(),
                  "'" + name + "' reported a protocol error on wl_display, " + c.shown);
  }
}

TEST_F(WaylandProgram, EndsWith1AndOneLineWithoutACompositor) {
  const std::string run = folder_ / "run";
  ASSERT_EQ(mkdir(run.c_str(), 0700), 0);
  MakeSocket(run + "/stale");
  const SilentSocket silent(run + "/silent");
  const std::vector<std::string> forced = {"--backend", "wayland"};
  struct Case {
    const char* how;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    std::string named;  // what the line must name, quoted as the program quotes it
    std::chrono::seconds within;
  } cases[] = {
      {"WAYLAND_DISPLAY names no socket", forced, {"WAYLAND_DISPLAY=wayland-7"}, "'wayland-7'", 3s},
      {"neither WAYLAND_DISPLAY nor the default socket",
       forced,
       {"WAYLAND_DISPLAY"},
       "'wayland-0'",
       3s},
      {"a socket file that nobody listens on", forced, {"WAYLAND_DISPLAY=stale"}, "'stale'", 3s},
      {"escapes in the name",
       forced,
       {"WAYLAND_DISPLAY=way\x1b]0;x\x07land"},
       "'way\\x1b]0;x\\x07land'",
       3s},
      {"no XDG_RUNTIME_DIR",
       forced,
       {"XDG_RUNTIME_DIR", "WAYLAND_DISPLAY=wayland-0"},
       "'wayland-0'",
       3s},
      // The library takes WAYLAND_SOCKET's descriptor in place of any
      // socket by name; the line names it, and why it is none.
      {"WAYLAND_SOCKET not a number",
       forced,
       {"WAYLAND_SOCKET=abc"},
       "'WAYLAND_SOCKET=abc': not a descriptor number",
       3s},
      {"WAYLAND_SOCKET empty",
       forced,
       {"WAYLAND_SOCKET="},
       "'WAYLAND_SOCKET=': not a descriptor number",
       3s},
      {"WAYLAND_SOCKET past any descriptor",
       forced,
       {"WAYLAND_SOCKET=4294967299"},
       "'WAYLAND_SOCKET=4294967299': not a descriptor number",
       3s},
      {"WAYLAND_SOCKET not open",
       forced,
       {"WAYLAND_SOCKET=99"},
       std::string("'WAYLAND_SOCKET=99': ") + std::strerror(EBADF),
       3s},
      {"WAYLAND_SOCKET open but no socket (standard input, /dev/null)",
       forced,
       {"WAYLAND_SOCKET=0"},
       std::string("'WAYLAND_SOCKET=0': ") + std::strerror(ENOTSOCK),
       3s},
      // libwayland's own reasons, where errno would say only ENOENT.
      {"a relative XDG_RUNTIME_DIR",
       forced,
       {"XDG_RUNTIME_DIR=relative/run", "WAYLAND_DISPLAY=wayland-0"},
       "'wayland-0': XDG_RUNTIME_DIR is invalid",
       3s},
      {"a socket path too long for a socket",
       forced,
       {"XDG_RUNTIME_DIR=/" + std::string(120, 'x'), "WAYLAND_DISPLAY=w"},
       "'w': socket path \"/" + std::string(120, 'x') +
           "/w\" plus null terminator exceeds 108 bytes",
       3s},
      // The X11 back end's deadline: 5 s.
      {"a compositor that does not answer", forced, {"WAYLAND_DISPLAY=silent"}, "'silent'", 8s},
      {"auto, falling back to an X display that is not there",
       {},
       {"WAYLAND_DISPLAY=wayland-7", "DISPLAY=:4242"},
       "':4242'",
       3s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::vector<std::string> argv = c.args;
    argv.insert(argv.begin(), VARNHOLT_DEMO);
    std::vector<std::string> env = {"DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR=" + run};
    env.insert(env.end(), c.environment.begin(), c.environment.end());
    Child program(argv, env, folder_ / "stderr");
    EXPECT_EQ(program.Exit(c.within), 1);
    const std::string text = ErrorText();
    ExpectOneLine(text, c.named);
    if (c.args == forced) {
      EXPECT_NE(text.find("--offscreen"), std::string::npos) << text;
    }
  }
}

bool HasWindow(const Compositor& compositor) {
  if (compositor.Config().kind == Kind::kSway) return SwayWindowOf(compositor, kAppId).has_value();
  return Toplevel(WestonScene(compositor), kTitle, kAppId).has_value();
}

// Within a second, as the display's loss must be found; bound generously.
TEST_F(WaylandProgram, EndsWith1AndOneLineWhenTheCompositorGoes) {
  struct Case {
    const char* how;
    Kind kind;
    int signal;
  } cases[] = {
      {"weston killed", Kind::kWeston, SIGKILL},
      {"weston shut down", Kind::kWeston, SIGTERM},
      {"sway killed", Kind::kSway, SIGKILL},
      {"sway shut down", Kind::kSway, SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Compositor compositor({.kind = c.kind});
    const std::string socket = compositor.Socket();
    Child program = Start(compositor, {});
    ASSERT_TRUE(Eventually([&] { return HasWindow(compositor); }));
    compositor.Kill(c.signal);
    EXPECT_EQ(program.Exit(3s), 1);
    ExpectOneLine(ErrorText(), "'" + socket + "'");
  }
}

}  // namespace
}  // namespace wltest
