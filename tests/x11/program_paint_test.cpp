#include <gtest/gtest.h>

#include <framework.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/session.h"
#include "probe.h"
#include "server_program.h"
#include "support.h"

// What the program paints again, and when, as the server changes its
// window: the program's own application object on the X11 display, started
// as the process entry starts it, in the test's own run, whose loop notes
// each paint's rectangle as it dispatches its WM_PAINT.
namespace x11test {
namespace {

using namespace std::chrono_literals;
using display::Rect;

bool Within(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The run on a server with no window manager, its first picture shown and
// every paint it owed done. Its height cuts off figure 1's bottom edge, so
// that a larger size has more to show than the first paint drew.
class X11Repaint : public ::testing::Test {
 protected:
  void SetUp() override {
    display::Options options;
    options.backend = display::Backend::kX11;
    options.name = server_.Name();
    options.size = {360, 290};
    session_ = std::make_unique<framework::Session>(user::SessionOptions{.display = options});
    CWinApp* app = CurrentApp();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(framework::StartApplication(*app, SW_SHOWNORMAL));
    id_ = WindowId(server_, "Varnholt demo");
    picture_ = OffscreenPicture(VARNHOLT_DEMO, scratch_, {"--size", "360x290"});
    ASSERT_TRUE(Shows(picture_));
    PaintsUntilSettled(paints_.size(), {0, 0, 360, 290});
  }

  void TearDown() override { session_.reset(); }

  unsigned long Id() const { return std::stoul(id_, nullptr, 16); }

  // Runs the program's loop over what is waiting, as CWinApp::Run does but
  // without blocking, noting each WM_PAINT's update rectangle: the paint
  // BeginPaint then makes.
  void Pump() {
    MSG msg{};
    while (PeekMessage(&msg, {}, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_PAINT) {
        RECT r{};
        GetUpdateRect(msg.hwnd, &r, FALSE);
        paints_.push_back({r.left, r.top, r.right, r.bottom});
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  // Whether the window comes to show `expected`, the loop running.
  bool Shows(const std::vector<std::uint32_t>& expected) {
    return Eventually([&] {
      Pump();
      return ScreenPixels(server_, id_) == expected;
    });
  }

  // The paints from the `from`th on, once the program has done all it was
  // sent. Settled is when an Expose of one pixel of `within`, sent last,
  // comes back as a paint of that pixel alone: anything still due would
  // have joined it. Those probes' own paints are left out.
  std::vector<Rect> PaintsUntilSettled(std::size_t from, const Rect& within) {
    std::vector<Rect> sentinels;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (int k = 0; std::chrono::steady_clock::now() < deadline; ++k) {
      const int x = within.left + k % (within.right - within.left);
      const Rect pixel{x, within.top, x + 1, within.top + 1};
      sentinels.push_back(pixel);
      probe_.SendExpose(Id(), pixel);
      // A sentinel that joined something due is no longer alone: try another.
      const auto tryUntil = std::min(deadline, std::chrono::steady_clock::now() + 2s);
      while (std::chrono::steady_clock::now() < tryUntil) {
        Pump();
        if (paints_.size() > from && paints_.back() == pixel) {
          std::vector<Rect> owed(paints_.begin() + static_cast<std::ptrdiff_t>(from),
                                 paints_.end());
          std::erase_if(owed, [&](const Rect& r) {
            return std::find(sentinels.begin(), sentinels.end(), r) != sentinels.end();
          });
          return owed;
        }
        std::this_thread::sleep_for(10ms);
      }
    }
    ADD_FAILURE() << "never a paint of one Expose's pixel alone; the last was "
                  << (paints_.empty() ? "none" : ::testing::PrintToString(paints_.back()));
    return {};
  }

  XServer server_;
  Probe probe_{server_.Name()};
  const ScratchDir scratch_;  // the offscreen runs' pictures
  std::unique_ptr<framework::Session> session_;
  std::vector<Rect> paints_;
  std::string id_;
  std::vector<std::uint32_t> picture_;
};

// The figures are placed from the client area's top-left corner, so a new
// size shows what a run at that size shows, pixel for pixel. Smaller first,
// to cut figures off, then larger, where they must be whole again.
TEST_F(X11Repaint, AResizeMovesNoFigure) {
  for (const display::Size size :
       {display::Size{250, 180}, display::Size{520, 430}, display::Size{401, 299}}) {
    const std::string wxh = std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(wxh);
    const std::vector<std::uint32_t> expected =
        OffscreenPicture(VARNHOLT_DEMO, scratch_, {"--size", wxh});
    server_.Tool("xdotool windowsize " + id_ + " " + std::to_string(size.width) + " " +
                 std::to_string(size.height));
    EXPECT_TRUE(Shows(expected));
  }
}

// Another client's fake ConfigureNotify leaves the window as it is: an
// exposure of all of it after one repaints all of it, and no paint is of
// another size.
TEST_F(X11Repaint, AFakeSizeChangesNothing) {
  const Rect whole{0, 0, 360, 290};
  for (const display::Size claimed : {display::Size{50, 50}, display::Size{32767, 32767}}) {
    SCOPED_TRACE(std::to_string(claimed.width) + "x" + std::to_string(claimed.height));
    const std::size_t before = paints_.size();
    probe_.SendConfigure(Id(), claimed);
    probe_.Cover(Id(), whole);
    EXPECT_TRUE(Shows(picture_));
    for (const Rect& paint : PaintsUntilSettled(before, whole)) {
      EXPECT_TRUE(Within(paint, whole)) << ::testing::PrintToString(paint);
    }
  }
}

// The server paints an uncovered part white; the program paints that part,
// and only that, again.
TEST_F(X11Repaint, UncoveringPaintsWhatWasCoveredAndNoMore) {
  const Rect covered{250, 200, 350, 280};  // across figure 1's and figure 4's right edges
  const std::size_t before = paints_.size();
  probe_.Cover(Id(), covered);
  EXPECT_TRUE(Shows(picture_));
  const std::vector<Rect> paints = PaintsUntilSettled(before, covered);
  ASSERT_FALSE(paints.empty());
  Rect painted = paints.front();
  for (const Rect& paint : paints) {
    EXPECT_TRUE(Within(paint, covered)) << ::testing::PrintToString(paint);
    painted = Union(painted, paint);
  }
  EXPECT_EQ(painted, covered);
}

// WM_PAINT comes only when the queue holds nothing else, so whatever one
// Dispatch drains is one paint, of the bounding box of all it invalidated.
// The loop stands still while a thousand holes are uncovered, so that all
// their Exposes wait on its connection, and are read in one go, when it runs
// on. (Synthetic Exposes would not do: the server writes each one by
// itself, and a connection holds only a few hundred such writes, so they
// are read, and painted, in a few goes.)
TEST_F(X11Repaint, AThousandExposesReadAtOnceAreOnePaint) {
  std::vector<Rect> holes;
  for (int row = 0; row < 20; ++row) {
    for (int column = 0; column < 50; ++column) {
      const int x = 10 + column * 4;
      const int y = 40 + row * 5;
      holes.push_back({x, y, x + 3, y + 4});  // none touches another
    }
  }
  const Rect box{10, 40, 10 + 49 * 4 + 3, 40 + 19 * 5 + 4};
  const std::size_t before = paints_.size();
  ASSERT_EQ(probe_.ExposeThroughHoles(Id(), holes), 1000);
  EXPECT_TRUE(Shows(picture_));
  EXPECT_EQ(PaintsUntilSettled(before, box), std::vector<Rect>{box});
}

}  // namespace
}  // namespace x11test
