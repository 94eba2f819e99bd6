/*
 * Acts on windows from outside, through a probe and xdotool, and checks what the display reports
 * to its sink and how the window object changes. Events reach a sink only while Dispatch runs, so
 * the tests first cause something on the server and then dispatch until the expected report
 * arrives. Where nothing should be reported, a later event serves as a marker that the earlier one
 * has been read. The fixture starts each of its tests with a mapped window and an empty record;
 * the tests of the first map and of a lost connection set up their own server.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe.h"
#include "support.h"

namespace x11test {
namespace {

using display::Rect;
using display::ShowState;
using display::Size;

// A window on a server with no window manager, shown and drawn once.
class X11Events : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = screen_->CreateWindow({"Events", size_});
    window_->Show(ShowState::kNormal);
    ASSERT_TRUE(DispatchUntil(*screen_, sink_, [&] { return sink_.Count(Reported::kExposed); }));
    id_ = WindowId(server_, "Events");
    // The events of the first map are dropped, so that counts start at zero and events[0] is the
    // test's own.
    sink_.events.clear();
  }

  unsigned long Id() const { return std::stoul(id_, nullptr, 16); }

  // Members are destroyed in reverse order: the window goes before the display that made it, and
  // the server goes last, after its clients.
  XServer server_;
  std::unique_ptr<display::Display> screen_ = OpenDisplay(server_);
  Probe probe_{server_.Name()};
  const Size size_{200, 150};
  std::unique_ptr<display::Window> window_;
  std::string id_;
  RecordingSink sink_;
};

TEST(X11Expose, AFirstMapExposesTheWholeClientArea) {
  XServer server;
  auto screen = OpenDisplay(server);
  auto window = screen->CreateWindow({"Map", {120, 90}});
  RecordingSink sink;
  window->Show(ShowState::kNormal);
  ASSERT_TRUE(DispatchUntil(*screen, sink, [&] { return sink.Count(Reported::kExposed); }));
  // Other kinds of event may come before the exposure; with them erased, events[0] is the first
  // exposure.
  std::erase_if(sink.events, [](const Reported& e) { return e.kind != Reported::kExposed; });
  EXPECT_EQ(sink.events[0].window, window.get());
  EXPECT_EQ(sink.events[0].area, (Rect{0, 0, 120, 90}));
}

// Every exposed pixel is reported, and nothing outside the client area.
TEST_F(X11Events, UncoveringExposesWhatWasCovered) {
  const Rect covered{10, 20, 60, 60};
  // Cover takes a position and a size, here 50 by 40, whereas Rect holds edges.
  probe_.Cover(covered.left, covered.top, covered.right - covered.left,
               covered.bottom - covered.top);
  // One flag for each pixel of the client area, row by row: (10, 20) is at 20 * 200 + 10 = 4010.
  // The server may split an exposure into several rectangles, so the flags gather them until the
  // covered part is complete.
  std::vector<bool> exposed(size_.width * size_.height);
  const auto all = [&] {
    for (const Reported& e : sink_.events) {
      for (int y = e.area.top; y < e.area.bottom; ++y) {
        for (int x = e.area.left; x < e.area.right; ++x) exposed[y * size_.width + x] = true;
      }
    }
    for (int y = covered.top; y < covered.bottom; ++y) {
      for (int x = covered.left; x < covered.right; ++x) {
        if (!exposed[y * size_.width + x]) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(DispatchUntil(*screen_, sink_, all));
  for (const Reported& e : sink_.events) {
    EXPECT_EQ(e.kind, Reported::kExposed);
    EXPECT_EQ(e.window, window_.get());
    EXPECT_TRUE(e.area.left >= 0 && e.area.top >= 0 && e.area.right <= size_.width &&
                e.area.bottom <= size_.height);
  }
}

// One resize for a burst, to its last size; the drawing does not survive it.
TEST_F(X11Events, ASizeChangeMakesANewWhiteBackBufferOnce) {
  // The pattern makes the check for white at the end meaningful: pixels kept from the old buffer
  // would show.
  FillWithPattern(window_->Pixels());
  server_.Tool("xdotool windowsize " + id_ + " 250 160 windowsize " + id_ + " 310 210");
  ASSERT_TRUE(DispatchUntil(*screen_, sink_, [&] { return sink_.Count(Reported::kResized); }));
  // Takes whatever is still queued without waiting, so that a second resize report would be
  // counted too.
  screen_->Dispatch(sink_, false);
  ASSERT_EQ(sink_.Count(Reported::kResized), 1);
  for (const Reported& e : sink_.events) {
    if (e.kind == Reported::kResized) {
      EXPECT_EQ(e.size, (Size{310, 210}));
    }
  }
  EXPECT_EQ(window_->ClientSize(), (Size{310, 210}));
  const display::Surface pixels = window_->Pixels();
  EXPECT_EQ(pixels.width, 310);
  EXPECT_EQ(pixels.height, 210);
  EXPECT_EQ(Pixels(pixels), std::vector<std::uint32_t>(310 * 210, kWhite));
}

TEST_F(X11Events, AMoveIsNoResize) {
  server_.Tool("xdotool windowmove " + id_ + " 40 50");
  // The spot lies just inside the window at its new place, so the window has something to expose.
  probe_.Cover(45, 55, 5, 5);  // its Expose comes after the move's ConfigureNotify
  ASSERT_TRUE(DispatchUntil(*screen_, sink_, [&] { return sink_.Count(Reported::kExposed); }));
  EXPECT_EQ(sink_.Count(Reported::kResized), 0);
}

// Any client can send a ConfigureNotify: only the server's own tells the
// size; a synthetic one carries a position only.
TEST_F(X11Events, ASyntheticConfigureNotifyResizesNothing) {
  // One size smaller than the window, one far larger and an empty one: none may reach the size or
  // the back buffer.
  for (const Size claimed : {Size{50, 50}, Size{32767, 32767}, Size{0, 0}}) {
    SCOPED_TRACE(std::to_string(claimed.width) + "x" + std::to_string(claimed.height));
    probe_.SendConfigure(Id(), claimed);
    probe_.SendExpose(Id(), {0, 0, 1, 1});  // read after it
    ASSERT_TRUE(DispatchUntil(*screen_, sink_, [&] { return sink_.Count(Reported::kExposed); }));
    EXPECT_EQ(sink_.Count(Reported::kResized), 0);
    EXPECT_EQ(window_->ClientSize(), size_);
    EXPECT_EQ(window_->Pixels().width, size_.width);
    // Without this the next round would find this round's exposure and stop waiting before its own
    // events were read.
    sink_.events.clear();
  }
}

TEST_F(X11Events, DeleteWindowIsACloseRequestAndNothingMore) {
  probe_.SendProtocol(Id(), "WM_DELETE_WINDOW", 0);
  ASSERT_TRUE(
      DispatchUntil(*screen_, sink_, [&] { return sink_.Count(Reported::kCloseRequested); }));
  EXPECT_EQ(sink_.events[0].window, window_.get());
  // The search succeeds only if it finds a window, which shows that the request alone did not
  // destroy it.
  EXPECT_EQ(server_.Run("xdotool search --name '^Events$'").status, 0) << "still there";
}

// Whatever the sink does with the window it is told about.
TEST_F(X11Events, AWindowDeletedByTheSinkHearsNoMore) {
  // Holds the fixture's own pointer by reference, so the window is deleted in the middle of the
  // Dispatch that is reporting to it. Every call other than a close request is counted in after.
  class Deleting final : public display::EventSink {
   public:
    explicit Deleting(std::unique_ptr<display::Window>& window) : window_(window) {}
    void Exposed(display::Window&, const Rect&) override { ++after; }
    void Resized(display::Window&, Size) override { ++after; }
    void Shown(display::Window&) override { ++after; }
    void CloseRequested(display::Window&) override {
      ++closes;
      window_.reset();
    }
    void Destroyed(display::Window&) override { ++after; }
    std::unique_ptr<display::Window>& window_;
    int closes = 0;
    int after = 0;
  } sink(window_);
  probe_.SendProtocol(Id(), "WM_DELETE_WINDOW", 0);
  // This second request, the resize and the cover all concern a window that the sink deletes on
  // the first request; none of them may reach the sink.
  probe_.SendProtocol(Id(), "WM_DELETE_WINDOW", 0);
  server_.Tool("xdotool windowsize " + id_ + " 300 200");
  probe_.Cover(0, 0, 50, 50);
  EXPECT_TRUE(Eventually([&] {
    screen_->Dispatch(sink, false);
    return sink.closes > 0;
  }));
  // Events that arrived after the loop ended are taken here, before the counts are checked.
  screen_->Dispatch(sink, false);
  EXPECT_EQ(sink.closes, 1);
  EXPECT_EQ(sink.after, 0);
}

TEST_F(X11Events, APingIsAnsweredToTheRootWindow) {
  probe_.SendProtocol(Id(), "_NET_WM_PING", 4711);
  // The display answers while it dispatches, so the wait must keep dispatching as it asks the
  // probe. The sink hears nothing of the ping.
  EXPECT_TRUE(DispatchUntil(*screen_, sink_, [&] { return probe_.PingAnswered(Id(), 4711); }));
  EXPECT_TRUE(sink_.events.empty());
}

// Destroyed by another client: reported, and the window object stays safe.
TEST_F(X11Events, AWindowDestroyedElsewhereIsReportedAndLeftAlone) {
  server_.Tool("xdotool windowclose " + id_);
  ASSERT_TRUE(DispatchUntil(*screen_, sink_, [&] { return sink_.Count(Reported::kDestroyed); }));
  EXPECT_EQ(sink_.events.back().window, window_.get());
  // The server no longer knows this window, yet each call must return normally, and so must
  // deleting the object. The exposure of a second window then shows that the connection still
  // works.
  window_->Present({0, 0, 200, 150});
  window_->Show(ShowState::kMaximized);
  window_->Hide();
  window_.reset();
  // The display goes on.
  auto other = screen_->CreateWindow({"Other", {50, 50}});
  other->Show(ShowState::kNormal);
  EXPECT_TRUE(DispatchUntil(*screen_, sink_, [&] { return sink_.Count(Reported::kExposed); }));
}

// Never a hang: waiting, Dispatch would block in poll for ever.
TEST(X11LostConnection, EndsDispatchWithAnErrorNamingTheDisplay) {
  struct Case {
    Loss loss;
    bool wait;
  } cases[] = {
      {Loss::kServerEnded, true},  {Loss::kServerKilled, true},  {Loss::kServerKilled, false},
      {Loss::kClientKilled, true}, {Loss::kClientKilled, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Describe(c.loss)) + (c.wait ? ", waiting" : ", polling"));
    XServer server;
    auto screen = OpenDisplay(server);
    auto window = screen->CreateWindow({"Lost", {100, 100}});
    window->Show(ShowState::kNormal);
    RecordingSink sink;
    // The window must be on the server before the connection is cut, as Lose is given its id.
    ASSERT_TRUE(DispatchUntil(*screen, sink, [&] { return sink.Count(Reported::kExposed); }));
    Lose(server, c.loss, WindowId(server, "Lost"));
    bool thrown = false;
    // Polling may look before the end has arrived.
    Eventually([&] {
      // When polling, Dispatch may return normally before the loss is noticed, so it is called
      // again until it throws. When waiting, it has to wake up and throw by itself.
      try {
        screen->Dispatch(sink, c.wait);
      } catch (const display::Error& e) {
        EXPECT_EQ(e.what(), "lost the connection to display '" + server.Name() + "'");
        thrown = true;
      }
      return thrown;
    });
    EXPECT_TRUE(thrown);
    EXPECT_THROW(screen->Dispatch(sink, c.wait), display::Error) << "and stays lost";
    // Calls on a window whose display is lost must return without throwing; only Dispatch reports
    // the loss.
    window->Present({0, 0, 100, 100});
    window->Show(ShowState::kMinimized);
  }
}

}  // namespace
}  // namespace x11test
