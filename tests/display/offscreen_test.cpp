/*
 * Drives the offscreen backend through the public display interface, so no real screen is needed.
 * Showing a window leaves events waiting in the display; a later Dispatch hands them to a
 * Recorder, which lists them in the order told. A test then builds the list it expects and
 * compares the two. Take empties the record, so a check sees just what came since the one before.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "display/display.h"
#include "display/offscreen.h"

namespace {

using display::Display;
using display::ShowState;
using display::Size;
using display::Window;

constexpr std::uint32_t kWhite = 0x00FFFFFF;

enum class Kind { kExposed, kResized, kShown, kClose, kDestroyed };

struct Event {
  Kind kind;
  // Compared and printed as an address alone, so an event can still be checked after its window is
  // destroyed.
  const Window* window;
  display::Rect area;  // exposed, or the new size from (0, 0)
  friend bool operator==(const Event&, const Event&) = default;
};

std::ostream& operator<<(std::ostream& out, const Event& e) {
  return out << "{" << static_cast<int>(e.kind) << ", " << e.window << ", (" << e.area.left << ", "
             << e.area.top << ")-(" << e.area.right << ", " << e.area.bottom << ")}";
}

Event Exposed(const Window& w, Size size) {
  return {Kind::kExposed, &w, display::Whole(size)};
}
Event Resized(const Window& w, Size size) {
  return {Kind::kResized, &w, display::Whole(size)};
}

class Recorder final : public display::EventSink {
 public:
  void Exposed(Window& w, const display::Rect& area) override {
    events.push_back({Kind::kExposed, &w, area});
    // Runs after the event is stored, because the callback may destroy w and the record must not
    // depend on it.
    if (on_exposed) on_exposed(w);
  }
  // The leading :: reaches the free function above; inside the class the bare name would find this
  // method instead.
  void Resized(Window& w, Size size) override { events.push_back(::Resized(w, size)); }
  void Shown(Window& w) override { events.push_back({Kind::kShown, &w, {}}); }
  void CloseRequested(Window& w) override { events.push_back({Kind::kClose, &w, {}}); }
  void Destroyed(Window& w) override { events.push_back({Kind::kDestroyed, &w, {}}); }

  std::vector<Event> Take() { return std::exchange(events, {}); }

  std::vector<Event> events;
  std::function<void(Window&)> on_exposed;
};

// A size of {} and a dpi of 0 leave the choice to the backend, which the first test pins at 1024
// by 768 and 96.
std::unique_ptr<Display> OpenOffscreen(Size size = {}, int dpi = 0) {
  display::Options options;
  options.backend = display::Backend::kOffscreen;
  options.dpi = dpi;
  options.size = size;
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

// Each side of the screen is the larger of the asked one and the default, taken apart: 2000 by 500
// gives 2000 by 768, and 500 by 1000 gives 1024 by 1000.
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

  std::unique_ptr<Display> screen_ = OpenOffscreen();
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
  // The window was never shown, so neither making nor presenting it leaves anything to report.
  EXPECT_FALSE(screen_->Dispatch(sink_, false));
  EXPECT_EQ(sink_.Take(), std::vector<Event>{});
  EXPECT_THROW(Make({-1, 10}), display::Error);
}

// As an X server does: a window coming on the screen is shown, at its size
// after any resize, and exposed whole; one growing to the screen is resized
// and exposed whole; a minimised or hidden one is neither shown nor exposed,
// and showing a shown window again reports nothing.
TEST_F(OffscreenTest, ShowingExposesAndMaximisingResizes) {
  const Size screen{1024, 768};
  const Size small{300, 200};
  using S = ShowState;
  // The row with kMaximized then kNormal pins that going back to normal does not restore the old
  // size: a 300 by 200 window stays at 1024 by 768. A window already as large as the screen is
  // maximised without a resize event.
  const struct {
    Size client;
    std::vector<S> shows;
    Size after;
    bool resized;
  } cases[] = {
      {small, {S::kNormal}, small, false},
      {small, {S::kNormal, S::kNormal}, small, false},
      {small, {S::kMinimized, S::kNormal}, small, false},
      {small, {S::kMaximized}, screen, true},
      {small, {S::kMaximized, S::kNormal}, screen, true},
      {screen, {S::kMaximized}, screen, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shows.front()) * 10 + static_cast<int>(c.shows.back()));
    const auto window = Make(c.client);
    // Marks one pixel of the white window: it reads 0 afterwards if the pixels were kept, and
    // white if the resize started them afresh.
    window->Pixels().At(0, 0) = 0;
    for (const S state : c.shows) window->Show(state);
    EXPECT_EQ(window->ClientSize(), c.after);
    EXPECT_EQ(window->Pixels().width, c.after.width);
    EXPECT_TRUE(screen_->Dispatch(sink_, true));
    std::vector<Event> expected;
    if (c.resized) expected.push_back(Resized(*window, c.after));
    expected.push_back({Kind::kShown, window.get(), {}});
    expected.push_back(Exposed(*window, c.after));
    EXPECT_EQ(sink_.Take(), expected);
    EXPECT_EQ(window->Pixels().At(0, 0), c.resized ? kWhite : 0u) << "pixels kept unless resized";
    EXPECT_FALSE(screen_->Dispatch(sink_, true)) << "each once; a wait would never end";
  }
  const auto window = Make(small);
  window->Show(S::kMinimized);
  EXPECT_FALSE(screen_->Dispatch(sink_, false));
  // Shown, hidden and shown again with no dispatch between, the window still reports one kShown
  // and one exposure, not two.
  window->Show(S::kNormal);
  window->Hide();
  window->Show(S::kNormal);
  EXPECT_TRUE(screen_->Dispatch(sink_, false));
  EXPECT_EQ(sink_.Take(),
            (std::vector<Event>{{Kind::kShown, window.get(), {}}, Exposed(*window, small)}));
}

TEST_F(OffscreenTest, TheSinkMayDestroyWindowsWhileTold) {
  auto first = Make({10, 10});
  auto second = Make({10, 10});
  first->Show(ShowState::kNormal);
  second->Show(ShowState::kNormal);
  // Kept for comparison only; the windows are gone by the time these addresses are checked.
  const Window* told = first.get();
  const Window* other = second.get();
  sink_.on_exposed = [&](Window&) {
    first.reset();
    second.reset();
  };
  EXPECT_TRUE(screen_->Dispatch(sink_, true));
  // Both kShown events come before any exposure. The callback destroys both windows during the
  // first exposure, so the one due to the second is dropped rather than sent for a dead window.
  EXPECT_EQ(sink_.Take(),
            (std::vector<Event>{
                {Kind::kShown, told, {}}, {Kind::kShown, other, {}}, Exposed(*told, {10, 10})}));
  EXPECT_FALSE(screen_->Dispatch(sink_, true));
}

TEST_F(OffscreenTest, AWindowMayOutliveItsDisplay) {
  auto window = Make({10, 10});
  // The window must keep what it needs of the screen, here its size, since maximising still works
  // once the display is gone.
  screen_.reset();
  window->Show(ShowState::kMaximized);
  EXPECT_EQ(window->ClientSize(), (Size{1024, 768}));
  window.reset();
}

}  // namespace
