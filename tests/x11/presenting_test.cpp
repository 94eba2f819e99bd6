/*
 * Checks that presenting a window puts the right pixels on the screen, and that shared memory is
 * used only where the server allows it and is then released. The parameterised tests run once for
 * each entry of kServers, each on a server of its own. They compare what the server holds with
 * what the pixels should become there, so one expected picture serves every depth. The last test
 * stands apart, because it needs a process that dies without cleaning up.
 */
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
  // A failed ASSERT returns from this helper only; the calling test is marked as failed but
  // carries on.
  ASSERT_TRUE(DispatchUntil(screen, sink, [&] { return sink.Count(Reported::kExposed) > 0; }));
}

struct ServerKind {
  const char* name;
  ServerConfig config;
  ChannelBits bits = {};      // what its visual keeps of our colours
  bool colourMapped = false;  // it shows the colormap's nearest colours
  int bytesPerPixel = 4;      // of its images
};

// With and without MIT-SHM, at every depth Xvfb offers; without Composite
// the screen's own visual is the only one.
const ServerKind kServers[] = {
    {"WithSharedMemory", {.sharedMemory = true}},
    {"WithoutSharedMemory", {.sharedMemory = false}},
    {"Depth24WithoutComposite", {.composite = false}},
    {"Depth16", {.depth = 16}, {5, 6, 5}, false, 2},
    {"Depth16WithoutComposite", {.depth = 16, .composite = false}, {5, 6, 5}, false, 2},
    {"Depth16WithoutCompositeOrSharedMemory",
     {.sharedMemory = false, .depth = 16, .composite = false},
     {5, 6, 5},
     false,
     2},
    {"Depth15WithoutComposite", {.depth = 15, .composite = false}, {5, 5, 5}, false, 2},
    // 10 bits a channel keep all 8 of ours.
    {"Depth30", {.depth = 30}},
    {"Depth30WithoutSharedMemory", {.sharedMemory = false, .depth = 30}},
    {"Depth8WithoutComposite", {.depth = 8, .composite = false}, {}, true, 1},
    {"Depth8WithoutSharedMemory", {.sharedMemory = false, .depth = 8}, {}, true, 1},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ServerKind; without it a failure would print the raw bytes of the parameter.
void PrintTo(const ServerKind& kind, std::ostream* out) {
  *out << kind.name;
}

class X11Presenting : public ::testing::TestWithParam<ServerKind> {
 protected:
  bool Shares() const { return GetParam().config.sharedMemory; }

  // What the server holds, cut to what the visual keeps.
  std::vector<std::uint32_t> Seen(const std::string& id) const {
    return Reduced(ScreenPixels(server_, id), GetParam().bits);
  }
  // What it must hold for our `pixels`.
  std::vector<std::uint32_t> Shown(const std::vector<std::uint32_t>& pixels,
                                   const std::string& id) const {
    // The colormap is read at each call, so the expectation follows the colours the server has at
    // that moment.
    if (GetParam().colourMapped) return Nearest(pixels, ColormapColours(server_, id));
    return Reduced(pixels, GetParam().bits);
  }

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
  EXPECT_EQ(Seen(id), Shown(white, id));

  // The whole buffer gets the pattern but only `area` is presented, so white left around it proves
  // that nothing more was sent. Its first pixel, (50, 30), is at index 30 * 203 + 50 = 6140.
  FillWithPattern(window->Pixels());
  const Rect area{50, 30, 120, 90};
  window->Present(area);
  screen->Sync();
  std::vector<std::uint32_t> expected = white;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) expected[y * size.width + x] = Pattern(x, y);
  }
  EXPECT_EQ(Seen(id), Shown(expected, id));

  window->Present({-10, -10, 1000, 1000});  // clipped to the client area
  window->Present({500, 500, 600, 600});    // outside: nothing
  screen->Sync();
  EXPECT_EQ(Seen(id), Shown(PatternPixels(size), id));
  EXPECT_EQ(Pixels(window->Pixels()), PatternPixels(size)) << "presenting leaves them";
}

TEST_P(X11Presenting, ShareMemoryOnlyWithAServerThatCanAndLeaveNoSegmentBehind) {
  // Segments are counted for the whole process, so one left by an earlier test would spoil the
  // counts below.
  EXPECT_TRUE(SegmentsOf(getpid()).empty());
  {
    // The inner scope destroys the window and then the display before the final check for
    // leftovers.
    auto screen = OpenDisplay(server_);
    auto window = screen->CreateWindow({"Segments", {203, 117}});
    const auto segments = SegmentsOf(getpid());
    if (Shares()) {
      ASSERT_EQ(segments.size(), 1u);
      // A lower bound, since rows may be padded: 23751 pixels take 95004 bytes at 4 bytes each,
      // 47502 at 2 and 23751 at 1.
      EXPECT_GE(segments[0].bytes, 203 * 117 * GetParam().bytesPerPixel);
      // Marked for removal while still in use, a segment goes with its last attachment, however
      // the process ends.
      EXPECT_TRUE(segments[0].removed);
    } else {
      EXPECT_TRUE(segments.empty());
    }
    // A resize keeps one segment.
    RecordingSink sink;
    server_.Tool("xdotool windowsize " + WindowId(server_, "Segments") + " 400 300");
    ASSERT_TRUE(DispatchUntil(*screen, sink, [&] { return sink.Count(Reported::kResized) > 0; }));
    EXPECT_TRUE(Eventually([&] { return SegmentsOf(getpid()).size() == (Shares() ? 1u : 0u); }));
  }
  EXPECT_TRUE(Eventually([] { return SegmentsOf(getpid()).empty(); }));
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// which binds the names in kServers.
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
      // Presents before writing the byte, so the parent looks for the segment only once the window
      // has been used.
      window->Present({0, 0, 300, 200});
      if (write(ready[1], "!", 1) != 1) _exit(1);
      pause();
    } catch (...) {
    }
    // Skips destructors, among them that of the `server` copied from the parent, and keeps the
    // child from running on into the parent's half of the test.
    _exit(1);
  }
  // With the parent's copy of the write end closed, a child that dies early makes the read return
  // 0 instead of blocking for good.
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
