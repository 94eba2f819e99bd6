#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "support.h"

namespace x11test {
namespace {

using display::Rect;
using display::ShowState;
using display::Size;

// Shows a window and waits until the server draws it.
void ShowAndWait(display::Display& screen, display::Window& window) {
  RecordingSink sink;
  window.Show(ShowState::kNormal);
  ASSERT_TRUE(DispatchUntil(screen, sink, [&] { return sink.Count(Reported::kExposed) > 0; }));
}

struct ServerKind {
  const char* name;
  ServerConfig config;
};

// With and without MIT-SHM, and on a 16-bit screen, whose only visual for
// our pixels is the 32-bit one with alpha.
const ServerKind kServers[] = {
    {"WithSharedMemory", {.sharedMemory = true}},
    {"WithoutSharedMemory", {.sharedMemory = false}},
    {"With32BitVisual", {.sharedMemory = true, .depth = 16}},
};

void PrintTo(const ServerKind& kind, std::ostream* out) {
  *out << kind.name;
}

class X11Presenting : public ::testing::TestWithParam<ServerKind> {
 protected:
  bool Shares() const { return GetParam().config.sharedMemory; }

  XServer server_{GetParam().config};
};

TEST_P(X11Presenting, ShowsThePresentedRectangleOfTheBackBufferPixelForPixel) {
  auto screen = OpenDisplay(server_);
  const Size size{203, 117};  // odd sizes: rows are not padded for us
  auto window = screen->CreateWindow({"Picture", size});
  ShowAndWait(*screen, *window);
  const std::string id = WindowId(server_, "Picture");
  const std::vector<std::uint32_t> white(203 * 117, kWhite);
  EXPECT_EQ(Pixels(window->Pixels()), white);
  EXPECT_EQ(ScreenPixels(server_, id), white);

  FillWithPattern(window->Pixels());
  const Rect area{50, 30, 120, 90};
  window->Present(area);
  std::vector<std::uint32_t> expected = white;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) expected[y * size.width + x] = Pattern(x, y);
  }
  EXPECT_EQ(ScreenPixels(server_, id), expected);

  window->Present({-10, -10, 1000, 1000});  // clipped to the client area
  window->Present({500, 500, 600, 600});    // outside: nothing
  EXPECT_EQ(ScreenPixels(server_, id), PatternPixels(size));
  EXPECT_EQ(Pixels(window->Pixels()), PatternPixels(size)) << "presenting leaves them";
}

TEST_P(X11Presenting, ShareMemoryOnlyWithAServerThatCanAndLeaveNoSegmentBehind) {
  EXPECT_TRUE(SegmentsOf(getpid()).empty());
  {
    auto screen = OpenDisplay(server_);
    auto window = screen->CreateWindow({"Segments", {203, 117}});
    const auto segments = SegmentsOf(getpid());
    if (Shares()) {
      ASSERT_EQ(segments.size(), 1u);
      EXPECT_GE(segments[0].bytes, 203 * 117 * 4);
      EXPECT_TRUE(segments[0].removed);
    } else {
      EXPECT_TRUE(segments.empty());
    }
    // A resize replaces the segment.
    RecordingSink sink;
    server_.Tool("xdotool windowsize " + WindowId(server_, "Segments") + " 400 300");
    ASSERT_TRUE(DispatchUntil(*screen, sink, [&] { return sink.Count(Reported::kResized) > 0; }));
    EXPECT_TRUE(Eventually([&] { return SegmentsOf(getpid()).size() == (Shares() ? 1u : 0u); }));
  }
  EXPECT_TRUE(Eventually([] { return SegmentsOf(getpid()).empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Server, X11Presenting, ::testing::ValuesIn(kServers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(X11SharedMemory, GoesWithAProcessKilledOutright) {
  XServer server;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      auto screen = OpenDisplay(server);
      auto window = screen->CreateWindow({"Killed", {300, 200}});
      window->Show(ShowState::kNormal);
      window->Present({0, 0, 300, 200});
      if (write(ready[1], "!", 1) != 1) _exit(1);
      pause();
    } catch (...) {
    }
    _exit(1);
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  EXPECT_EQ(SegmentsOf(child).size(), 1u);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(Eventually([&] { return SegmentsOf(child).empty(); }));
}

}  // namespace
}  // namespace x11test
