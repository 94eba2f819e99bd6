/*
 * Checks that showing, minimising, maximising, hiding and closing a window take effect, judged by
 * the WM_STATE and _NET_WM_STATE properties or by what the display reports to a sink. The
 * fixture's tests run under a window manager, whose answers arrive later, so they dispatch the
 * display's events until the expected state appears. The last test has no window manager and reads
 * the properties straight after Show.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support.h"

namespace x11test {
namespace {

using display::ShowState;
using display::Size;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kVert = "_NET_WM_STATE_MAXIMIZED_VERT";
constexpr const char* kHorz = "_NET_WM_STATE_MAXIMIZED_HORZ";

// What the window manager has made of a window, as ICCCM and EWMH say it.
struct Seen {
  const char* wmState;  // "Normal", "Iconic", or "" for withdrawn
  bool maximized;
};

// True only if both properties agree with `seen` at once. An empty wmState accepts either a
// Withdrawn state or no WM_STATE at all, as both mean the window is not managed. A window
// maximised along one axis matches neither value of `maximized`, since both atoms must equal it.
bool Shows(const XServer& server, const std::string& id, const Seen& seen) {
  const std::string wmState = Property(server, id, "WM_STATE");
  const std::string netState = Property(server, id, "_NET_WM_STATE");
  const bool stateRight =
      *seen.wmState == '\0'
          ? wmState.find("Withdrawn") != std::string::npos || Unset(wmState)
          : wmState.find(std::string("window state: ") + seen.wmState) != std::string::npos;
  const bool vert = netState.find(kVert) != std::string::npos;
  const bool horz = netState.find(kHorz) != std::string::npos;
  return stateRight && vert == seen.maximized && horz == seen.maximized;
}

// Members are destroyed in reverse order, so the display closes before its server ends; a test's
// own windows go before either.
class X11ShowState : public ::testing::Test {
 protected:
  XServer server_{{.windowManager = true}};
  std::unique_ptr<display::Display> screen_ = OpenDisplay(server_);
  RecordingSink sink_;
};

TEST_F(X11ShowState, AtStartIsWhatTheWindowManagerMakesOfTheWindow) {
  struct Case {
    ShowState state;
    Seen seen;
  } cases[] = {
      {ShowState::kNormal, {"Normal", false}},
      {ShowState::kMinimized, {"Iconic", false}},
      {ShowState::kMaximized, {"Normal", true}},
  };
  for (const Case& c : cases) {
    // The state's number keeps the captions apart, so WindowId looks for this round's window.
    const std::string caption = "Start " + std::to_string(static_cast<int>(c.state));
    SCOPED_TRACE(caption);
    auto window = screen_->CreateWindow({caption, {300, 200}});
    window->Show(c.state);
    const std::string id = WindowId(server_, caption);
    EXPECT_TRUE(DispatchUntil(*screen_, sink_, [&] { return Shows(server_, id, c.seen); }));
  }
}

TEST_F(X11ShowState, AMaximisedStartFillsTheScreensWorkArea) {
  auto window = screen_->CreateWindow({"Big", {300, 200}});
  window->Show(ShowState::kMaximized);
  // The window manager sets the size after Show, so ClientSize is read only once a resize has been
  // reported.
  ASSERT_TRUE(DispatchUntil(*screen_, sink_, [&] { return sink_.Count(Reported::kResized); }));
  const Size client = window->ClientSize();
  // The bounds lie far above the 300x200 asked for, yet leave room for a frame on the 1280x1024
  // screen.
  EXPECT_GT(client.width, 1000);
  EXPECT_GT(client.height, 800);
  // The pixel buffer must have followed the resize too.
  EXPECT_EQ(window->Pixels().width, client.width);
}

TEST_F(X11ShowState, ChangesOnAMappedWindowThroughTheWindowManager) {
  auto window = screen_->CreateWindow({"Changes", {300, 200}});
  const std::string id = WindowId(server_, "Changes");
  // The order matters, as each step starts from the state the last one left. Minimising a
  // maximised window keeps both maximised atoms, hence Iconic with true, and the kNormal after it
  // must clear them as well as restore the window. The step after the hide shows a withdrawn
  // window straight as an icon. `state` is ignored where `hide` is set.
  struct Step {
    ShowState state;
    bool hide;
    Seen seen;
  } steps[] = {
      {ShowState::kNormal, false, {"Normal", false}},
      {ShowState::kMinimized, false, {"Iconic", false}},
      {ShowState::kNormal, false, {"Normal", false}},
      {ShowState::kMaximized, false, {"Normal", true}},
      {ShowState::kNormal, false, {"Normal", false}},
      {ShowState::kMaximized, false, {"Normal", true}},
      {ShowState::kMinimized, false, {"Iconic", true}},
      {ShowState::kNormal, false, {"Normal", false}},
      {ShowState::kNormal, true, {"", false}},
      {ShowState::kMinimized, false, {"Iconic", false}},
  };
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(++n));
    if (step.hide) {
      window->Hide();
    } else {
      window->Show(step.state);
    }
    EXPECT_TRUE(DispatchUntil(*screen_, sink_, [&] { return Shows(server_, id, step.seen); }));
  }
}

TEST_F(X11ShowState, ClosingThroughTheWindowManagerIsACloseRequest) {
  auto window = screen_->CreateWindow({"Close me", {300, 200}});
  window->Show(ShowState::kNormal);
  const std::string id = WindowId(server_, "Close me");
  // The close goes through the window manager, so the window must be under its management first.
  ASSERT_TRUE(DispatchUntil(*screen_, sink_, [&] {
    return Shows(server_, id, {"Normal", false});
  }));
  server_.Tool("wmctrl -i -c " + id);
  ASSERT_TRUE(
      DispatchUntil(*screen_, sink_, [&] { return sink_.Count(Reported::kCloseRequested); }));
  // The wait ends on any nonzero count; this also rules out one close being reported twice.
  EXPECT_EQ(sink_.Count(Reported::kCloseRequested), 1);
}

// With no window manager the hints are all there is.
TEST(X11StartHints, SayTheStartStateWithoutAWindowManager) {
  XServer server;
  auto screen = OpenDisplay(server);
  auto maximized = screen->CreateWindow({"Maximized", {100, 100}});
  auto minimized = screen->CreateWindow({"Minimized", {100, 100}});
  maximized->Show(ShowState::kMaximized);
  minimized->Show(ShowState::kMinimized);
  const std::string max = Property(server, WindowId(server, "Maximized"), "_NET_WM_STATE");
  EXPECT_THAT(max, HasSubstr(kVert));
  EXPECT_THAT(max, HasSubstr(kHorz));
  // Unlike `max`, which holds a property's text, this is the window's id, used for three lookups.
  const std::string min = WindowId(server, "Minimized");
  EXPECT_THAT(Property(server, min, "WM_HINTS"), HasSubstr("Initial state is Iconic State."));
  EXPECT_THAT(Property(server, min, "_NET_WM_STATE"), Not(HasSubstr(kVert)));
  // Show leaves WM_STATE alone, even for an iconic start; only the hint asks for it.
  EXPECT_TRUE(Unset(Property(server, min, "WM_STATE")));
}

}  // namespace
}  // namespace x11test
