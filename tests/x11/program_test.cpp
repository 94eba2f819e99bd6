#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pixel_memory.h"
#include "png_reader.h"
#include "probe.h"
#include "program_run.h"
#include "support.h"

// The program binary on a real X server: how it starts, what it shows, how
// it ends.
namespace x11test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

unsigned long Number(const std::string& id) {
  return std::stoul(id, nullptr, 16);
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

bool HasState(const XServer& server, const std::string& id, const std::string& state) {
  return Property(server, id, "WM_STATE").find("window state: " + state) != std::string::npos;
}

TEST_F(X11Program, ShowsItsCaption) {
  XServer server;
  Child program = Start(server, {"--size", "320x240"});
  const std::string id = WindowId(server, "Varnholt demo");
  EXPECT_THAT(Property(server, id, "WM_NAME"), HasSubstr("= \"Varnholt demo\""));
  EXPECT_THAT(Property(server, id, "_NET_WM_NAME"), HasSubstr("= \"Varnholt demo\""));
  EXPECT_THAT(Property(server, id, "WM_NORMAL_HINTS"), HasSubstr("size: 320 by 240"));
}

// The same picture as the in-memory screen's, on the screen and in its own
// screenshot, whatever server it is given.
TEST_F(X11Program, DrawsWhatTheOffscreenRunDraws) {
  const std::vector<std::uint32_t> at96 = OffscreenPicture({"--size", "400x300"});
  ASSERT_EQ(at96.size(), 400u * 300u);
  struct Case {
    const char* server;
    ServerConfig config;
    std::string resources;           // loaded with xrdb before the start
    std::vector<std::string> asked;  // what the offscreen run must be told to match
  } cases[] = {
      {"plain", {}, "", {}},
      {"without MIT-SHM", {.sharedMemory = false}, "", {}},
      {"Xft.dpi 144", {}, "Xft.dpi: 144", {"--dpi", "144"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    std::vector<std::uint32_t> expected = at96;
    if (!c.asked.empty()) {
      std::vector<std::string> args = c.asked;
      args.insert(args.end(), {"--size", "400x300"});
      expected = OffscreenPicture(args);
      EXPECT_NE(expected, at96) << "the metric figures follow the resolution";
    }
    XServer server(c.config);
    if (!c.resources.empty()) {
      server.Tool("printf '%s\\n' '" + c.resources + "' | xrdb -nocpp -load -");
    }
    const std::string onScreen = folder_ / ("x11-" + std::to_string(++n) + ".png");
    Child program = Start(server, {"--size", "400x300", "--screenshot", onScreen});
    const std::string id = WindowId(server, "Varnholt demo");
    EXPECT_TRUE(Eventually([&] { return ScreenPixels(server, id) == expected; }));
    EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(onScreen); }));
    EXPECT_EQ(PngPixels(onScreen), expected);
  }
}

// A window manager sizes the window after the program's first paint, inside
// UpdateWindow. The screenshot is what the screen then shows: the window's
// size as the server has it, and what a run at that size draws. A minimised
// start, never shown, still writes its first paint.
TEST_F(X11Program, ScreenshotsAreWhatTheScreenShowsUnderAWindowManager) {
  XServer server({.windowManager = true});  // 1280x1024
  const display::Size standard{960, 768};   // three quarters of the screen
  struct Case {
    const char* how;
    std::vector<std::string> args;
    display::Size asked;
    bool resizedByTheManager;
  } cases[] = {
      {"maximised", {"--show", "maximized"}, standard, true},
      {"larger than the screen", {"--size", "3000x3000"}, {3000, 3000}, true},
      {"minimised", {"--show", "minimized"}, standard, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const std::string shot = folder_ / ("shot-" + std::to_string(++n) + ".png");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--screenshot", shot});
    Child program = Start(server, args);
    const std::string id = WindowId(server, "Varnholt demo");
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(shot); }));
    const display::Size window = Geometry(server, id);
    EXPECT_EQ(window != c.asked, c.resizedByTheManager);
    const PngImage picture = ReadPng(shot);
    EXPECT_EQ((display::Size{picture.width, picture.height}), window);
    const std::string wxh = std::to_string(window.width) + "x" + std::to_string(window.height);
    EXPECT_EQ(picture.pixels, OffscreenPicture({"--size", wxh}));
    server.Tool("wmctrl -i -c " + id);
    EXPECT_EQ(program.Exit(5s), 0);
    EXPECT_EQ(ErrorText(), "");
  }
}

TEST_F(X11Program, OpensMinimisedOrMaximisedAsAsked) {
  XServer server({.windowManager = true});
  {
    Child program = Start(server, {"--show", "minimized"});
    const std::string id = WindowId(server, "Varnholt demo");
    EXPECT_TRUE(Eventually([&] { return HasState(server, id, "Iconic"); }));
  }
  Child program = Start(server, {"--show", "maximized"});
  const std::string id = WindowId(server, "Varnholt demo");
  EXPECT_TRUE(Eventually([&] {
    const std::string state = Property(server, id, "_NET_WM_STATE");
    return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
           state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
  }));
}

// A minimised start is never exposed; restored, it still shows the figures.
TEST_F(X11Program, ShowsTheFiguresWhenAMinimisedStartIsRestored) {
  const std::vector<std::uint32_t> expected = OffscreenPicture({"--size", "400x300"});
  XServer server({.windowManager = true});
  for (const char* restore : {"wmctrl -i -a", "xdotool windowmap"}) {
    SCOPED_TRACE(restore);
    Child program = Start(server, {"--show", "minimized", "--size", "400x300"});
    const std::string id = WindowId(server, "Varnholt demo");
    ASSERT_TRUE(Eventually([&] { return HasState(server, id, "Iconic"); }));
    server.Tool(std::string(restore) + " " + id);
    ASSERT_TRUE(Eventually([&] { return HasState(server, id, "Normal"); }));
    EXPECT_TRUE(Eventually([&] { return ScreenPixels(server, id) == expected; }));
  }
}

// The road a real screen takes, call for call: painted in UpdateWindow, then
// again for the exposure after the map, then closed through the window
// manager. An offscreen run must take the same road.
TEST_F(X11Program, TracesTheSameCallsAsTheOffscreenRun) {
  const std::vector<std::string> args = {"--trace", "--size", "700x500"};
  std::vector<std::string> offscreen = {VARNHOLT_DEMO, "--offscreen"};
  offscreen.insert(offscreen.end(), args.begin(), args.end());
  Child run(offscreen, OnlyX(""), folder_ / "offscreen-trace");
  ASSERT_EQ(run.Exit(10s), 0);
  std::ifstream in(folder_ / "offscreen-trace");
  const std::string expected{std::istreambuf_iterator<char>(in), {}};
  ASSERT_NE(expected, "");

  XServer server({.windowManager = true});
  Child program = Start(server, args);
  const std::string id = WindowId(server, "Varnholt demo");
  // Both paints traced, UpdateWindow's and the exposure's.
  ASSERT_TRUE(Eventually([&] { return Occurrences(ErrorText(), "BeginPaint(") >= 2; }));
  server.Tool("wmctrl -i -c " + id);
  EXPECT_EQ(program.Exit(5s), 0);
  EXPECT_EQ(ErrorText(), expected);
}

// Destroyed by another client, the window is gone as if closed: WM_DESTROY
// quits with 0, and the run's own requests on it raise no X error.
TEST_F(X11Program, EndsWith0WhenTheWindowIsClosedOrDestroyed) {
  XServer server({.windowManager = true});
  Probe probe(server.Name());
  struct Case {
    const char* how;
    std::function<void(const std::string& id)> end;
  } cases[] = {
      {"closed through the window manager",
       [&](const std::string& id) { server.Tool("wmctrl -i -c " + id); }},
      {"destroyed by another client", [&](const std::string& id) { probe.Destroy(Number(id)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Child program = Start(server, {});
    const std::string id = WindowId(server, "Varnholt demo");
    ASSERT_TRUE(Eventually([&] { return HasState(server, id, "Normal"); }));
    c.end(id);
    EXPECT_EQ(program.Exit(5s), 0);
    EXPECT_EQ(ErrorText(), "");
  }
}

// A paint with no room for its context draws and erases nothing: the screen
// shows the window's background, white, and the screenshot is of that, due
// as after any paint. Each failed paint is one line; closing ends the run
// with 0.
TEST_F(X11Program, APaintThatFailsLeavesTheBackgroundAsTheScreenshot) {
  XServer server;
  Probe probe(server.Name());
  const display::Size size{320, 240};
  const std::vector<std::uint32_t> background(320u * 240u, kWhite);
  const std::string failed =
      "varnholt-demo: out of drawing resources: the paint context could not be made";
  struct Case {
    const char* display;
    std::vector<std::string> args;
    bool onX;
  } cases[] = {
      {"offscreen", {"--offscreen"}, false},
      {"X11", {"--backend", "x11"}, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    const std::string shot = folder_ / ("failed-" + std::to_string(++n) + ".png");
    std::vector<std::string> args = c.args;
    args.insert(args.end(),
                {"--trace", "--object-quota", "0", "--size", "320x240", "--screenshot", shot});
    Child program = Start(server, args);
    if (c.onX) {
      const std::string id = WindowId(server, "Varnholt demo");
      EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(shot); }));
      EXPECT_EQ(ScreenPixels(server, id), background);
      probe.SendProtocol(Number(id), "WM_DELETE_WINDOW", 0);
    }
    EXPECT_EQ(program.Exit(5s), 0) << ErrorText();
    ASSERT_TRUE(std::filesystem::exists(shot));
    const PngImage picture = ReadPng(shot);
    EXPECT_EQ((display::Size{picture.width, picture.height}), size);
    EXPECT_EQ(picture.pixels, background);
    // The trace tells the paints that failed; the rest of standard error is
    // the program's own lines.
    int paints = 0, lines = 0;
    std::istringstream text(ErrorText());
    for (std::string line; std::getline(text, line);) {
      if (line.ends_with("BeginPaint(hwnd 1) -> NULL")) ++paints;
      if (!line.starts_with("varnholt-demo: ")) continue;
      ++lines;
      EXPECT_EQ(line, failed);
    }
    EXPECT_GE(paints, 1);
    EXPECT_EQ(lines, paints);
  }
}

// A resize whose every paint fails shows the background at the new size,
// as the new window did: the pixels a resize keeps are white, those it
// exposes white too, and nothing else is put.
TEST_F(X11Program, APaintThatFailsAfterAResizeShowsTheBackground) {
  XServer server;
  Child program = Start(server, {"--backend", "x11", "--object-quota", "0", "--size", "320x240"});
  const std::string id = WindowId(server, "Varnholt demo");
  ASSERT_TRUE(Eventually(
      [&] { return ScreenPixels(server, id) == std::vector<std::uint32_t>(320u * 240u, kWhite); }));
  for (const display::Size size : {display::Size{520, 430}, display::Size{250, 180}}) {
    SCOPED_TRACE(testing::PrintToString(size));
    server.Tool("xdotool windowsize " + id + " " + std::to_string(size.width) + " " +
                std::to_string(size.height));
    const std::vector<std::uint32_t> white(static_cast<std::size_t>(size.width) * size.height,
                                           kWhite);
    EXPECT_TRUE(Eventually([&] { return ScreenPixels(server, id) == white; }));
  }
}

// The storm's sizes, sweeping both axes, none the one before it.
std::vector<display::Size> StormSizes(int count) {
  std::vector<display::Size> sizes;
  for (int i = 1; i <= count; ++i) sizes.push_back({400 + i * 37 % 600, 300 + i * 53 % 400});
  return sizes;
}

// A storm of sizes through the window manager reuses the segment it grows
// (a handful of segments, not one a size) and, the sizes being within the
// screen, holds rows no wider than the screen's; once the sizes settle the
// run holds only the pages the last size takes, as a fresh start at that
// size does, and shows that size's picture. Watched from /proc while the
// storm blows.
TEST_F(X11Program, AStormOfSizesMakesAFewSegmentsAndKeepsWhatTheLastSizeTakes) {
  XServer server({.windowManager = true});
  Child program = Start(server, {"--backend", "x11", "--size", "640x480"});
  const pid_t pid = program.Pid();
  const std::string id = WindowId(server, "Varnholt demo");
  ASSERT_TRUE(Eventually([&] { return !PixelMemoryOf(pid, "/SYSV").files.empty(); }));
  std::vector<display::Size> sizes = StormSizes(120);
  sizes.push_back({300, 200});  // shrunk last, from 999x699 and the rest
  std::string storm = "xdotool";
  for (const display::Size size : sizes) {
    storm += " windowsize " + id + " " + std::to_string(size.width) + " " +
             std::to_string(size.height) + " sleep 0.003";
  }
  std::set<unsigned long> segments;
  long peakKiB = 0;
  std::atomic<bool> blowing = true;
  std::thread blow([&] {
    server.Tool(storm);
    blowing = false;
  });
  while (blowing) {
    const PixelMemory now = PixelMemoryOf(pid, "/SYSV");
    segments.insert(now.files.begin(), now.files.end());
    peakKiB = std::max(peakKiB, now.residentKiB);
  }
  blow.join();
  EXPECT_LE(segments.size(), 5u) << "for " << sizes.size() << " sizes";
  const int tallest = std::ranges::max(sizes, {}, &display::Size::height).height;
  EXPECT_LE(peakKiB, PagesKiB(4L * XServer::kScreenWidth * tallest) + 8)
      << "rows " << XServer::kScreenWidth << " pixels wide, " << tallest << " of them";

  const display::Size last = Geometry(server, id);
  EXPECT_EQ(last, (display::Size{300, 200}));
  const long wanted = PagesKiB(4L * last.width * last.height);
  EXPECT_TRUE(Eventually([&] {
    const PixelMemory now = PixelMemoryOf(pid, "/SYSV");
    return now.files.size() == 1 && now.residentKiB <= wanted + 8 && now.residentKiB >= wanted - 8;
  })) << "resident "
      << PixelMemoryOf(pid, "/SYSV").residentKiB << " KiB, a fresh start's " << wanted;
  EXPECT_EQ(ScreenPixels(server, id), OffscreenPicture({"--size", "300x200"}));
  EXPECT_EQ(ErrorText(), "");
}

bool Listed(const XServer& server, const std::string& id) {
  return server.Tool("xprop -root _NET_CLIENT_LIST").find(id) != std::string::npos;
}

// One request through the window manager closes the window, whatever the
// run is doing when it comes: iconic from a minimised start, just maximised,
// or held still, as a run busy writing its screenshot is.
TEST_F(X11Program, OneCloseRequestIsEnough) {
  XServer server({.windowManager = true});
  const std::string shot = folder_ / "shot.png";
  struct Case {
    const char* when;
    std::vector<std::string> args;
    bool held;
  } cases[] = {
      {"iconic, as soon as it is managed", {"--show", "minimized", "--screenshot", shot}, false},
      {"maximised, as soon as it is managed", {"--show", "maximized"}, false},
      {"held still while it comes", {"--show", "minimized", "--screenshot", shot}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    Child program = Start(server, c.args);
    const std::string id = WindowId(server, "Varnholt demo");
    ASSERT_TRUE(Eventually([&] { return Listed(server, id); }));
    if (c.held) {
      ASSERT_TRUE(program.Stop());
    }
    server.Tool("wmctrl -i -c " + id);
    if (c.held) program.Continue();
    EXPECT_EQ(program.Exit(5s), 0);
    EXPECT_EQ(ErrorText(), "");
  }
}

// One line, exit 1, and no hang: the run would otherwise wait for ever.
TEST_F(X11Program, EndsWith1AndOneLineWhenTheDisplayIsLost) {
  for (Loss loss : {Loss::kServerEnded, Loss::kServerKilled, Loss::kClientKilled}) {
    SCOPED_TRACE(Describe(loss));
    XServer server;
    Child program = Start(server, {});
    const std::string name = server.Name();
    Lose(server, loss, WindowId(server, "Varnholt demo"));
    EXPECT_EQ(program.Exit(5s), 1);
    EXPECT_EQ(ErrorText(), "varnholt-demo: lost the connection to display '" + name + "'\n");
  }
}

// A segment is marked for removal once both sides have it, so it goes with
// the run however the run ends.
TEST_F(X11Program, LeavesNoSharedMemorySegmentBehind) {
  XServer server;
  Probe probe(server.Name());
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed with SIGKILL" : "closed");
    Child program = Start(server, {"--size", "400x300"});
    const pid_t pid = program.Pid();
    const std::string id = WindowId(server, "Varnholt demo");
    EXPECT_TRUE(Eventually([&] { return !SegmentsOf(pid).empty(); })) << "shares memory";
    if (killed) {
      program.Kill(SIGKILL);
    } else {
      probe.SendProtocol(Number(id), "WM_DELETE_WINDOW", 0);
      EXPECT_EQ(program.Exit(5s), 0);
    }
    EXPECT_TRUE(Eventually([&] { return SegmentsOf(pid).empty(); }));
  }
}

}  // namespace
}  // namespace x11test
