#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "display/display.h"
#include "display/offscreen.h"
#include "png_reader.h"
#include "scratch_dir.h"

namespace {

using display::Display;
using display::ShowState;
using display::Size;
using display::Window;

constexpr std::uint32_t kWhite = 0x00FFFFFF;

enum class Kind { kExposed, kResized, kClose, kDestroyed };

struct Event {
  Kind kind;
  const Window* window;
  Size size;
  friend bool operator==(const Event&, const Event&) = default;
};

std::ostream& operator<<(std::ostream& out, const Event& e) {
  return out << "{" << static_cast<int>(e.kind) << ", " << e.window << ", " << e.size.width << "x"
             << e.size.height << "}";
}

Event Resized(const Window& w, Size size) {
  return {Kind::kResized, &w, size};
}
Event Close(const Window& w) {
  return {Kind::kClose, &w, {}};
}

class Recorder final : public display::EventSink {
 public:
  void Exposed(Window& w, const display::Rect&) override {
    events.push_back({Kind::kExposed, &w, {}});
  }
  void Resized(Window& w, Size size) override { events.push_back({Kind::kResized, &w, size}); }
  void CloseRequested(Window& w) override {
    events.push_back(Close(w));
    if (on_close) on_close(w);
  }
  void Destroyed(Window& w) override { events.push_back({Kind::kDestroyed, &w, {}}); }

  std::vector<Event> Take() { return std::exchange(events, {}); }

  std::vector<Event> events;
  std::function<void(Window&)> on_close;
};

std::unique_ptr<Display> OpenOffscreen(Size size = {}, int dpi = 0, std::string screenshot = {}) {
  display::Options options;
  options.offscreen = true;
  options.dpi = dpi;
  options.size = size;
  options.screenshot = std::move(screenshot);
  return display::Open(options);
}

bool AllWhite(const display::Surface& s) {
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      if (s.At(x, y) != kWhite) return false;
    }
  }
  return true;
}

TEST(OffscreenScreenTest, FitsTheAskedSizeAndKeepsTheDpi) {
  const struct {
    Size asked;
    int dpi;
    Size screen;
    int expected_dpi;
  } cases[] = {
      {{0, 0}, 0, {1024, 768}, 96},       {{800, 600}, 120, {1024, 768}, 120},
      {{1024, 768}, 0, {1024, 768}, 96},  {{2000, 500}, 0, {2000, 768}, 96},
      {{500, 1000}, 0, {1024, 1000}, 96}, {{16384, 16384}, 2400, {16384, 16384}, 2400},
  };
  for (const auto& c : cases) {
    const auto screen = OpenOffscreen(c.asked, c.dpi);
    EXPECT_EQ(screen->ScreenSize(), c.screen) << c.asked.width << "x" << c.asked.height;
    EXPECT_EQ(screen->Dpi(), c.expected_dpi);
  }
}

class OffscreenTest : public testing::Test {
 protected:
  std::unique_ptr<Window> Make(Size client) { return screen_->CreateWindow({"Test", client}); }

  ScratchDir dir_;
  std::unique_ptr<Display> screen_ = OpenOffscreen({}, 0, dir_ / "shot.png");
  Recorder sink_;
};

TEST_F(OffscreenTest, NewWindowIsWhiteAtItsSizeAndUnpresented) {
  const auto window = Make({300, 200});
  EXPECT_EQ(window->ClientSize(), (Size{300, 200}));
  const display::Surface pixels = window->Pixels();
  EXPECT_EQ(pixels.width, 300);
  EXPECT_EQ(pixels.height, 200);
  EXPECT_TRUE(AllWhite(pixels));
  EXPECT_EQ(display::PresentCount(*window), 0);
  window->Present({0, 0, 300, 200});
  EXPECT_EQ(display::PresentCount(*window), 1);
  screen_->Dispatch(sink_, false);
  EXPECT_EQ(sink_.Take(), std::vector<Event>{});
  EXPECT_THROW(Make({-1, 10}), display::Error);
}

TEST_F(OffscreenTest, OnlyMaximisingResizesAndReportsItOnce) {
  const Size screen{1024, 768};
  const struct {
    Size client;
    ShowState state;
    Size after;
  } cases[] = {
      {{300, 200}, ShowState::kNormal, {300, 200}},
      {{300, 200}, ShowState::kMinimized, {300, 200}},
      {{300, 200}, ShowState::kMaximized, screen},
      {screen, ShowState::kMaximized, screen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    const auto window = Make(c.client);
    window->Pixels().At(0, 0) = 0;
    window->Show(c.state);
    window->Hide();
    EXPECT_EQ(window->ClientSize(), c.after);
    EXPECT_EQ(window->Pixels().width, c.after.width);
    EXPECT_EQ(window->Pixels().height, c.after.height);

    screen_->Dispatch(sink_, false);
    screen_->Dispatch(sink_, false);
    if (c.after == c.client) {
      EXPECT_EQ(window->Pixels().At(0, 0), 0u) << "pixels kept";
      EXPECT_EQ(sink_.Take(), std::vector<Event>{});
    } else {
      EXPECT_TRUE(AllWhite(window->Pixels()));
      EXPECT_EQ(sink_.Take(), std::vector<Event>{Resized(*window, c.after)});
    }
  }
}

TEST_F(OffscreenTest, IdleWritesTheFirstWindowThenAsksEveryWindowToCloseOnce) {
  const auto first = Make({4, 3});
  const auto second = Make({5, 5});
  first->Pixels().At(1, 2) = 0x00102030;
  second->Pixels().At(0, 0) = 0;

  screen_->Dispatch(sink_, false);
  EXPECT_EQ(dir_.Entries(), std::set<std::string>{}) << "not idle yet";
  screen_->Dispatch(sink_, true);
  EXPECT_EQ(sink_.Take(), (std::vector<Event>{Close(*first), Close(*second)}));

  std::vector<std::uint32_t> expected(4 * 3, kWhite);
  expected[2 * 4 + 1] = 0x00102030;
  const PngImage shot = ReadPng(dir_ / "shot.png");
  EXPECT_EQ(shot.width, 4);
  EXPECT_EQ(shot.height, 3);
  EXPECT_EQ(shot.pixels, expected);

  EXPECT_THROW(screen_->Dispatch(sink_, true), display::Error);
  EXPECT_EQ(sink_.Take(), std::vector<Event>{});
}

TEST_F(OffscreenTest, PendingResizeComesBeforeTheScreenshot) {
  const auto window = Make({300, 200});
  window->Show(ShowState::kMaximized);
  screen_->Dispatch(sink_, true);
  EXPECT_EQ(sink_.Take(), std::vector<Event>{Resized(*window, {1024, 768})});
  EXPECT_EQ(dir_.Entries(), std::set<std::string>{});

  screen_->Dispatch(sink_, true);
  EXPECT_EQ(sink_.Take(), std::vector<Event>{Close(*window)});
  EXPECT_EQ(ReadPng(dir_ / "shot.png").width, 1024);
}

TEST_F(OffscreenTest, ClosingOneWindowMayDestroyTheOthers) {
  auto first = Make({10, 10});
  auto second = Make({10, 10});
  const Window* closed = first.get();
  sink_.on_close = [&](Window&) {
    first.reset();
    second.reset();
  };
  screen_->Dispatch(sink_, true);
  EXPECT_EQ(sink_.Take(), std::vector<Event>{Close(*closed)});
  EXPECT_THROW(screen_->Dispatch(sink_, true), display::Error);
}

TEST_F(OffscreenTest, WaitingWithNothingToReportThrows) {
  try {
    screen_->Dispatch(sink_, true);
    ADD_FAILURE() << "no window, yet the wait returned";
  } catch (const display::Error& error) {
    EXPECT_STREQ(error.what(), "offscreen display: nothing left to wait for");
  }
  Make({10, 10}).reset();
  EXPECT_THROW(screen_->Dispatch(sink_, true), display::Error);
  EXPECT_EQ(sink_.Take(), std::vector<Event>{});
}

TEST_F(OffscreenTest, AFailedScreenshotEndsTheWaitBeforeAnyClose) {
  screen_ = OpenOffscreen({}, 0, dir_ / "missing/shot.png");
  const auto window = Make({10, 10});
  try {
    screen_->Dispatch(sink_, true);
    ADD_FAILURE() << "no error";
  } catch (const display::Error& error) {
    EXPECT_EQ(error.what(), "cannot write screenshot '" + dir_ / "missing/shot.png" +
                                "': No such file or directory");
  }
  EXPECT_EQ(sink_.Take(), std::vector<Event>{});
}

TEST_F(OffscreenTest, AWindowMayOutliveItsDisplay) {
  auto window = Make({10, 10});
  screen_.reset();
  window->Show(ShowState::kMaximized);
  EXPECT_EQ(window->ClientSize(), (Size{1024, 768}));
  window.reset();
}

}  // namespace
