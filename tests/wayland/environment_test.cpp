#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/address_sanitizer.h"
#include "compositor.h"
#include "eventually.h"
#include "expectations.h"
#include "program_run.h"
#include "read_file.h"
#include "screen.h"
#include "x_server.h"

// A run in an environment that a user or the system made hard: resource
// limits, a library's debugging switch, no session bus. Each ends as a run
// must: one line naming the real cause, or as the switch asks, and nothing
// left running.
namespace wltest {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A file-size limit makes every write past it fail with EFBIG: the
// window's buffer (a memfd grown to its size) cannot be made.
TEST_F(WaylandProgram, AFileSizeLimitBelowTheBufferIsExit1AndOneLine) {
  Compositor weston;
  // 640 x 480 pixels of 4 bytes: 1200 KiB.
  Child program({VARNHOLT_DEMO, "--size", "640x480"}, weston.ClientEnvironment(),
                folder_ / "stderr", {{RLIMIT_FSIZE, rlim_t{1024} * 1024}});
  EXPECT_EQ(program.Exit(5s), 1) << "a signal counts as 128 + it";
  EXPECT_EQ(ErrorText(),
            std::string("varnholt-demo: cannot make the buffer of a 640x480 window: ") +
                std::strerror(EFBIG) + "\n");
}

// The descriptors a child of this process starts with: the standard ones
// and those not closed on exec.
rlim_t InheritedDescriptors() {
  rlim_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename());
    const int flags = fcntl(fd, F_GETFD);
    if (fd <= STDERR_FILENO || (flags >= 0 && (flags & FD_CLOEXEC) == 0)) ++count;
  }
  return count;
}

// However few descriptors the run may have, it either shows its window or
// ends with exit 1, each of its lines its own and naming the cause, never
// a lack of memory or a connection that merely went. Where the limit falls
// depends on the libraries: each limit from the fewest a process starts
// with up is tried.
TEST_F(WaylandProgram, ADescriptorLimitIsNamedInEachLine) {
#if defined(VARNHOLT_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own: without them it takes "
                  "readable memory for unreadable (it probes memory through a pipe)";
#endif
  Compositor weston;
  const std::string cause = std::strerror(EMFILE);
  int failed = 0;
  const rlim_t inherited = InheritedDescriptors();
  // One more is what the loader needs to start the program at all.
  for (rlim_t limit = inherited + 1; limit <= inherited + 7; ++limit) {
    SCOPED_TRACE("RLIMIT_NOFILE " + std::to_string(limit));
    Child program({VARNHOLT_DEMO}, weston.ClientEnvironment(), folder_ / "stderr",
                  {{RLIMIT_NOFILE, limit}});
    const auto exit = program.Exit(3s);
    if (!exit) {
      EXPECT_TRUE(Window(weston, program)) << "neither ended nor shown";
      program.Kill(SIGTERM);
    } else {
      ++failed;
      EXPECT_EQ(*exit, 1);
    }
    for (const std::string& line : LinesOf(ErrorText())) {
      EXPECT_EQ(line.rfind("varnholt-demo: ", 0), 0u) << line;
      EXPECT_NE(line.find(cause), std::string::npos) << line;
    }
    if (exit) {
      EXPECT_FALSE(ErrorText().empty()) << "no line";
    }
  }
  EXPECT_GT(failed, 0) << "four descriptors cannot be enough";
}

// WAYLAND_DEBUG asks libwayland for every message, which it writes to fd 2
// itself; with libdecor drawing the frame, its dispatches' share too.
TEST_F(WaylandProgram, WaylandDebugReachesStandardErrorAsLibwaylandWritesIt) {
  Compositor weston;
  Child program = Start(weston, {"--size", "320x240"}, {"WAYLAND_DEBUG=1"});
  ASSERT_TRUE(Window(weston, program));
  // libdecor's frame is in subsurfaces of its own, made in its dispatch.
  ASSERT_TRUE(Eventually([&] { return ErrorText().find(".get_subsurface(") != std::string::npos; }))
      << ErrorText().substr(0, 2000);
  program.Kill(SIGTERM);
  const std::string text = ErrorText();
  const std::regex logLine(R"(\[ *[0-9]+\.[0-9]{3}\] .*[a-z_0-9]+@[0-9]+\.[a-z_0-9]+\(.*\))");
  const std::vector<std::string> lines = LinesOf(text);
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    EXPECT_TRUE(std::regex_match(line, logLine)) << line.substr(0, 300);
  }
  EXPECT_NE(text.find(" -> wl_display@1.get_registry(new id wl_registry@2)\n"), std::string::npos);
  EXPECT_EQ(text.find("\\x0a"), std::string::npos) << "a newline shown as an escape";
}

// The processes alive now whose environment holds `entry`: a run's
// descendants, which inherit it.
std::vector<pid_t> ProcessesWith(const std::string& entry) {
  std::vector<pid_t> found;
  for (const auto& process : std::filesystem::directory_iterator("/proc")) {
    const std::string name = process.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // Another user's, or gone meanwhile: not the run's.
    std::ifstream file(process.path() / "environ", std::ios::binary);
    const std::string environment{std::istreambuf_iterator<char>(file), {}};
    if (environment.find(std::string(1, '\0') + entry + '\0') != std::string::npos ||
        environment.rfind(entry + '\0', 0) == 0) {
      found.push_back(std::stoi(name));
    }
  }
  return found;
}

// With an X display and no session bus named, libdbus (for the cursor
// theme libdecor's plugin looks up) would launch a bus for that display,
// dbus-launch and a dbus-daemon, which outlive the run.
TEST_F(WaylandProgram, LeavesNoProcessBehindWithAnXDisplayAndNoSessionBus) {
  const x11test::XServer xserver;
  Compositor weston;
  const std::string mark =
      "VARNHOLT_TEST_RUN=" + std::to_string(getpid()) + "-" + folder_.filename().string();
  Child program = Start(weston, {"--size", "320x240"},
                        {"DISPLAY=" + xserver.Name(), "DBUS_SESSION_BUS_ADDRESS", mark});
  ASSERT_TRUE(Window(weston, program));
  // The frame is libdecor's: its plugin has started.
  const std::string maps = ReadFile("/proc/" + std::to_string(program.Pid()) + "/maps");
  ASSERT_NE(maps.find("/libdecor-cairo.so"), std::string::npos);
  program.Kill(SIGTERM);
  EXPECT_EQ(ProcessesWith(mark), std::vector<pid_t>{});
  for (const pid_t pid : ProcessesWith(mark)) kill(pid, SIGKILL);
}

}  // namespace
}  // namespace wltest
