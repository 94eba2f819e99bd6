#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "compositor.h"
#include "eventually.h"
#include "expectations.h"
#include "png_reader.h"
#include "program_run.h"
#include "screen.h"

// The program under headless weston, whose desktop shell offers no
// server-side decorations: what it shows, at which size and resolution.
namespace wltest {
namespace {

using namespace std::chrono_literals;

// The program's top-level view, once weston shows it.
std::optional<View> Window(const Compositor& weston, const Child& program) {
  std::optional<View> view;
  Eventually([&] {
    view = Toplevel(WestonScene(weston), kTitle, kAppId);
    return view && view->pid == program.Pid();
  });
  return view;
}

// The client area on the screen, taken afresh each time: the view may
// still move or grow.
bool ShowsPicture(const Compositor& weston, const std::filesystem::path& folder,
                  const std::vector<std::uint32_t>& expected) {
  return Eventually([&] {
    const auto view = Toplevel(WestonScene(weston), kTitle, kAppId);
    return view && ScreenPixels(weston, folder, view->area) == expected;
  });
}

// Auto takes Wayland wherever it finds a compositor, even beside an X
// display: through WAYLAND_DISPLAY, or the default socket alone.
TEST_F(WaylandProgram, OpensItsWindowWithItsTitleAndAppId) {
  Compositor weston;
  ASSERT_EQ(weston.Socket(), "wayland-0");
  struct Case {
    const char* how;
    std::vector<std::string> args;
    std::vector<std::string> environment;
  } cases[] = {
      {"WAYLAND_DISPLAY set", {}, {}},
      {"only the default socket", {}, {"WAYLAND_DISPLAY"}},
      {"beside a DISPLAY", {}, {"DISPLAY=:4242"}},
      {"--backend wayland", {"--backend", "wayland"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Child program = Start(weston, c.args, c.environment);
    const std::optional<View> view = Window(weston, program);
    EXPECT_TRUE(view) << "no top-level window '" << kTitle << "' of " << kAppId;
    program.Kill(SIGTERM);
    EXPECT_EQ(ErrorText(), "");
  }
}

// One device pixel is one physical pixel: the buffer is the logical size
// times the output's scale, and the picture is the offscreen one at that
// size and at 96 dpi a unit of scale, unless --dpi says otherwise. The
// default size is three quarters of the output's logical size (this weston
// sends no configure bounds). The program's own screenshot is the same.
TEST_F(WaylandProgram, ShowsTheOffscreenPictureAtItsSizeAndResolution) {
  struct Case {
    const char* how;
    int scale;
    display::Size output;  // logical
    std::vector<std::string> args;
    display::Size logical;  // {}: three quarters of the output
    int dpi;                // 0: the scale's
  } cases[] = {
      {"--size at scale 1", 1, {1024, 768}, {"--size", "400x300"}, {400, 300}, 0},
      {"--size and --dpi at scale 1",
       1,
       {1024, 768},
       {"--size", "400x300", "--dpi", "144"},
       {400, 300},
       144},
      {"--size at scale 2", 2, {640, 480}, {"--size", "320x240"}, {320, 240}, 0},
      {"--size and --dpi at scale 2",
       2,
       {640, 480},
       {"--size", "320x240", "--dpi", "120"},
       {320, 240},
       120},
      {"the default size at scale 2", 2, {640, 480}, {}, {}, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Compositor weston({.output = c.output, .scale = c.scale});
    const Scene scene = WestonScene(weston);
    ASSERT_EQ(scene.scale, c.scale);
    display::Size logical = c.logical;
    if (logical == display::Size{}) {
      const display::Size output = SizeOf(scene.output);
      logical = {output.width * 3 / 4, output.height * 3 / 4};
    }
    const display::Size device = Scaled(logical, c.scale);
    const std::vector<std::uint32_t> expected =
        OffscreenPicture(SizeAndDpi(device, c.dpi != 0 ? c.dpi : DpiAt(c.scale)));

    const std::string shot = folder_ / ("shot-" + std::to_string(++n) + ".png");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--screenshot", shot});
    Child program = Start(weston, args);
    const std::optional<View> view = Window(weston, program);
    ASSERT_TRUE(view);
    EXPECT_TRUE(Eventually([&] {
      const auto now = Toplevel(WestonScene(weston), kTitle, kAppId);
      return now && SizeOf(now->area) == logical;
    })) << "logical size "
        << testing::PrintToString(SizeOf(view->area));
    EXPECT_TRUE(ShowsPicture(weston, folder_, expected));
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(shot); }));
    const PngImage picture = ReadPng(shot);
    EXPECT_EQ((display::Size{picture.width, picture.height}), device);
    EXPECT_EQ(picture.pixels, expected);
    EXPECT_EQ(ErrorText(), "");
  }
}

// The desktop shell maximises to its work area, the output less its panel:
// the window, whatever frame it wears, fills it; the client area is the
// rest, painted at its size from the first paint the screenshot takes.
TEST_F(WaylandProgram, MaximisedFillsTheWorkArea) {
  struct Case {
    int scale;
    display::Size output;
  } cases[] = {{1, {1024, 768}}, {2, {640, 480}}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scale));
    Compositor weston({.output = c.output, .scale = c.scale});
    const Scene before = WestonScene(weston);
    const std::optional<View> panel = Panel(before);
    ASSERT_TRUE(panel);
    const display::Rect work{before.output.left, panel->area.bottom, before.output.right,
                             before.output.bottom};

    const std::string shot = folder_ / ("shot-" + std::to_string(++n) + ".png");
    Child program = Start(weston, {"--show", "maximized", "--screenshot", shot});
    ASSERT_TRUE(Window(weston, program));
    display::Rect frame;
    std::optional<View> client;
    EXPECT_TRUE(Eventually([&] {
      const Scene scene = WestonScene(weston);
      frame = {};
      for (const View& view : scene.views) {
        if (view.pid == program.Pid()) frame = display::Union(frame, view.area);
      }
      client = Toplevel(scene, kTitle, kAppId);
      return frame == work;
    })) << "the window covers "
        << testing::PrintToString(frame) << ", not " << testing::PrintToString(work);
    ASSERT_TRUE(client);
    EXPECT_EQ(display::Intersect(client->area, work), client->area);
    const display::Size device = Scaled(SizeOf(client->area), c.scale);
    const std::vector<std::uint32_t> expected =
        OffscreenPicture(SizeAndDpi(device, DpiAt(c.scale)));
    EXPECT_TRUE(ShowsPicture(weston, folder_, expected));
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(shot); }));
    EXPECT_EQ(ReadPng(shot).pixels, expected);
    EXPECT_EQ(ErrorText(), "");
  }
}

}  // namespace
}  // namespace wltest
