#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fake_server.h"
#include "probe.h"
#include "program_run.h"
#include "support.h"

// The program binary on servers that misbehave while it connects: each run
// ends, with one line of the program's own and nothing else.
namespace x11test {
namespace {

using namespace std::chrono_literals;

TEST_F(X11Program, EndsWithOneLineWhenTheServerStallsOrRefusesTheSetUp) {
  // Nothing may drive the terminal: a colour, a C1 CSI, a bidi override.
  const std::string reason =
      "no \x1b[31mentry\x1b[0m for \xc2\x9b"
      "2J\xe2\x80\xae you\n";
  const std::string shown = "no \\x1b[31mentry\\x1b[0m for \\xc2\\x9b2J\\xe2\\x80\\xae you";
  struct Case {
    const char* server;
    std::string reply;
    std::string line;  // after "varnholt-demo: ", with NAME for the display
  } cases[] = {
      {"never answers", "",
       "display 'NAME' did not answer within 5 seconds (use --offscreen --screenshot FILE to write "
       "the window to a PNG file instead)"},
      {"sends 6 bytes of its reply and stops", SetupHeader(1, 0, 0).substr(0, 6),
       "display 'NAME' did not answer within 5 seconds (use --offscreen --screenshot FILE to write "
       "the window to a PNG file instead)"},
      {"refuses, with escapes in its reason", SetupFailed(reason),
       "cannot open display 'NAME': the server refused the connection: " + shown +
           " (use --offscreen --screenshot FILE to write the window to a PNG file instead)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    FakeServer server(c.reply);
    std::string line = c.line;
    line.replace(line.find("NAME"), 4, server.Name());
    Child program({VARNHOLT_DEMO}, OnlyX(server.Name()), folder_ / "stderr");
    EXPECT_EQ(program.Exit(8s), 1) << "ends within the deadline";
    EXPECT_EQ(ErrorText(), "varnholt-demo: " + line + "\n");
  }
}

TEST_F(X11Program, EndsWithOneLineWhenTheServerFallsSilentAfterItsSetUp) {
  XServer server;
  Relay relay(server.Name(), 0ms, /*thenSilent=*/true);
  Child program({VARNHOLT_DEMO}, OnlyX(relay.Name()), folder_ / "stderr");
  EXPECT_EQ(program.Exit(8s), 1) << "ends within the deadline";
  EXPECT_EQ(ErrorText(), "varnholt-demo: display '" + relay.Name() +
                             "' did not answer within 5 seconds (use --offscreen --screenshot FILE "
                             "to write the window to a PNG file instead)\n");
}

TEST_F(X11Program, RunsOnAServerThatIsSlowButAnswers) {
  XServer server;
  Relay relay(server.Name(), 3s, /*thenSilent=*/false);
  const std::filesystem::path shot = folder_ / "shot.png";
  Child program({VARNHOLT_DEMO, "--screenshot", shot}, OnlyX(relay.Name()), folder_ / "stderr");
  for (int i = 0; i < 150 && !std::filesystem::exists(shot); ++i) {
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(std::filesystem::exists(shot)) << "painted once the server answered";
  EXPECT_FALSE(program.Exit(0ms).has_value()) << "still running";
  EXPECT_EQ(ErrorText(), "");
}

// A compositor's socket that takes connections and never says a word.
class SilentCompositor {
 public:
  explicit SilentCompositor(const std::filesystem::path& path)
      : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    if (fd_ < 0 || name.size() >= sizeof address.sun_path) throw std::runtime_error("no socket");
    name.copy(address.sun_path, sizeof address.sun_path - 1);
    if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 4) != 0) {
      throw std::runtime_error("cannot listen on " + name);
    }
  }
  SilentCompositor(const SilentCompositor&) = delete;
  SilentCompositor& operator=(const SilentCompositor&) = delete;
  ~SilentCompositor() { close(fd_); }

 private:
  int fd_;
};

// Auto tries the compositor that WAYLAND_DISPLAY names first; one that does
// not answer within the set-up's deadline sends the run to X, and once that
// is open one line says so, naming both. The window is an X one, and
// closes as one.
TEST_F(X11Program, AutoSaysInOneLineThatASilentCompositorSentItToX) {
  XServer server;
  Probe probe(server.Name());
  const std::filesystem::path runtime = folder_ / "runtime";
  std::filesystem::create_directory(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  const SilentCompositor silent(runtime / "wl-silent");
  std::vector<std::string> environment = OnlyX(server.Name());
  environment.insert(environment.end(),
                     {"XDG_RUNTIME_DIR=" + runtime.string(), "WAYLAND_DISPLAY=wl-silent"});
  Child program({VARNHOLT_DEMO}, environment, folder_ / "stderr");
  const std::string line =
      "varnholt-demo: Wayland display 'wl-silent' did not answer within 5 "
      "seconds; using X display '" +
      server.Name() + "' instead\n";
  const auto said = [&] {
    return std::filesystem::exists(folder_ / "stderr") && !ErrorText().empty();
  };
  for (int i = 0; i < 100 && !said(); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(ErrorText(), line);
  const std::string id = WindowId(server, "Varnholt demo");
  EXPECT_NE(Property(server, id, "_NET_WM_PID").find(std::to_string(program.Pid())),
            std::string::npos);
  probe.SendProtocol(std::stoul(id, nullptr, 16), "WM_DELETE_WINDOW", 0);
  EXPECT_EQ(program.Exit(5s), 0);
  EXPECT_EQ(ErrorText(), line);
}

}  // namespace
}  // namespace x11test
