#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support.h"

// A window of 2 GiB or more of pixels, on a server that cannot share
// memory: every row reaches the server, the last ones too.
namespace x11test {
namespace {

using display::Rect;

std::vector<std::uint32_t> PatternIn(const Rect& area) {
  std::vector<std::uint32_t> pixels;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) pixels.push_back(Pattern(x, y));
  }
  return pixels;
}

void FillWithPattern(const display::Surface& surface, const Rect& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) surface.At(x, y) = Pattern(x, y);
  }
}

// 23171 squared pixels of 4 bytes are just over 2^31 bytes. The screen shows
// a corner at a time; the window is moved to show the far one.
TEST(X11LargeWindow, PresentsTwoGibibytesWithoutSharedMemory) {
  constexpr int kSide = 23171;
  XServer server({.sharedMemory = false});
  auto screen = OpenDisplay(server);
  auto window = screen->CreateWindow({"Large", {kSide, kSide}});
  ASSERT_EQ(window->ClientSize(), (display::Size{kSide, kSide}));
  RecordingSink sink;
  window->Show(display::ShowState::kNormal);
  ASSERT_TRUE(DispatchUntil(*screen, sink, [&] { return sink.Count(Reported::kExposed) > 0; }));
  const std::string id = WindowId(server, "Large");

  const Rect first{0, 0, 300, 200};
  const Rect last{kSide - 300, kSide - 200, kSide, kSide};
  for (const Rect& corner : {first, last}) FillWithPattern(window->Pixels(), corner);
  window->Present({0, 0, kSide, kSide});
  screen->Sync();
  EXPECT_FALSE(screen->Dispatch(sink, false) && sink.Count(Reported::kDestroyed) > 0);
  EXPECT_EQ(ScreenPixels(server, id, first), PatternIn(first));

  server.Tool("xdotool windowmove " + id + " " + std::to_string(1280 - kSide) + " " +
              std::to_string(1024 - kSide));
  window->Present(last);
  EXPECT_TRUE(Eventually([&] { return ScreenPixels(server, id, last) == PatternIn(last); }));
  EXPECT_NO_THROW(screen->Dispatch(sink, false)) << "the connection must survive";
}

}  // namespace
}  // namespace x11test
