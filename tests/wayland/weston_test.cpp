#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "compositor.h"
#include "eventually.h"
#include "expectations.h"
#include "png_reader.h"
#include "program_run.h"
#include "read_file.h"
#include "screen.h"

// The program under headless weston, whose desktop shell offers no
// server-side decorations, so that libdecor's plugin draws the frame: what
// it shows, at which size and resolution.
namespace wltest {
namespace {

using namespace std::chrono_literals;

// `pixels`, `size` row by row, less `edge` pixels on each side.
std::vector<std::uint32_t> Inside(const std::vector<std::uint32_t>& pixels, display::Size size,
                                  int edge) {
  if (pixels.size() != static_cast<std::size_t>(size.width) * size.height) return {};
  std::vector<std::uint32_t> inside;
  for (int y = edge; y < size.height - edge; ++y) {
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * size.width;
    inside.insert(inside.end(), row + edge, row + size.width - edge);
  }
  return inside;
}

// Above scale 1, the client area's outermost ring of device pixels shows
// libdecor's shadow, whatever the client draws (LibdecorsShadowRings...):
// libdecor 0.1.1's cairo plugin draws the shadow first at buffer scale 1,
// before its surface enters the output, and at the output's scale after;
// but it damages each buffer after committing it, so the second commit
// carries the first's damage, a quarter of the new buffer, and weston 10
// keeps the rest of the first shadow on the screen, which it scaled up
// with a bilinear filter that blurs its hole's edge into the client area.
int ShadowOverlap(int scale) {
  return scale > 1 ? 1 : 0;
}

// The client area on the screen, taken afresh each time: the view may
// still move or grow. `expected` is `size` in device pixels; `edge` of
// them on each side are left out.
bool ShowsPicture(const Compositor& weston, const std::filesystem::path& folder,
                  const std::vector<std::uint32_t>& expected, display::Size size, int edge = 0) {
  const std::vector<std::uint32_t> inside = Inside(expected, size, edge);
  return Eventually([&] {
    const auto view = Toplevel(WestonScene(weston), kTitle, kAppId);
    return view && Inside(ScreenPixels(weston, folder, view->area), size, edge) == inside;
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
    EXPECT_TRUE(ShowsPicture(weston, folder_, expected, device, ShadowOverlap(c.scale)));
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
    // Maximised, the frame is a title bar alone, with no shadow.
    EXPECT_TRUE(ShowsPicture(weston, folder_, expected, device));
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(shot); }));
    EXPECT_EQ(ReadPng(shot).pixels, expected);
    EXPECT_EQ(ErrorText(), "");
  }
}

// The program's views, its client area with whatever is drawn around it.
struct Views {
  display::Rect all;
  int subsurfaces = 0;
};

Views ViewsOf(const Scene& scene, const Child& program) {
  Views views;
  for (const View& view : scene.views) {
    if (view.pid != program.Pid()) continue;
    views.all = display::Union(views.all, view.area);
    if (view.role == "wl_subsurface") ++views.subsurfaces;
  }
  return views;
}

// Where the compositor draws no frames, libdecor's plugin draws one in
// subsurfaces of its own, a title bar above the client area, whose pixels
// it leaves alone. Without a plugin, or from a libdecor that lacks one of
// the functions the back end calls, nothing is drawn: the window opens
// bare, and one line says why.
TEST_F(WaylandProgram, WearsLibdecorsFrameOrOpensBareWithOneLine) {
  const std::filesystem::path noPlugins = folder_ / "no-plugins";
  ASSERT_TRUE(std::filesystem::create_directory(noPlugins));
  const std::string bare = "LIBDECOR_PLUGIN_DIR=" + noPlugins.string();
  const std::filesystem::path lacking = folder_ / "lacking";
  ASSERT_TRUE(std::filesystem::create_directory(lacking));
  std::filesystem::create_symlink(VARNHOLT_STAND_IN_LIBDECOR, lacking / "libdecor-0.so.0");
  const std::string lacks = VARNHOLT_STAND_IN_LIBDECOR_LACKS;
  struct Case {
    const char* how;
    int scale;
    std::vector<std::string> environment;
    bool framed;
    std::string why;  // of a bare window
  } cases[] = {
      {"libdecor's plugin at scale 1", 1, {}, true, ""},
      {"libdecor's plugin at scale 2", 2, {}, true, ""},
      {"no plugin at scale 1", 1, {bare}, false, "libdecor has no plugin"},
      {"no plugin at scale 2", 2, {bare}, false, "libdecor has no plugin"},
      {"a libdecor lacking a function",
       1,
       {"LD_LIBRARY_PATH=" + lacking.string()},
       false,
       "libdecor cannot be loaded (libdecor-0.so.0 has no " + lacks + ")"},
  };
  const display::Size logical{320, 240};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Compositor weston({.output = {640, 480}, .scale = c.scale});
    const display::Size device = Scaled(logical, c.scale);
    const std::vector<std::uint32_t> expected =
        OffscreenPicture(SizeAndDpi(device, DpiAt(c.scale)));
    Child program = Start(weston, {"--size", "320x240"}, c.environment);
    ASSERT_TRUE(Window(weston, program));
    std::optional<View> client;
    Views views;
    const bool settled = Eventually([&] {
      const Scene scene = WestonScene(weston);
      client = Toplevel(scene, kTitle, kAppId);
      views = ViewsOf(scene, program);
      return client && SizeOf(client->area) == logical && (views.subsurfaces > 0) == c.framed;
    });
    ASSERT_TRUE(client);
    EXPECT_TRUE(settled) << views.subsurfaces << " subsurfaces";
    const std::string maps = ReadFile("/proc/" + std::to_string(program.Pid()) + "/maps");
    if (c.framed) {
      EXPECT_LT(views.all.top, client->area.top) << "no title bar";
      EXPECT_EQ(display::Intersect(views.all, client->area), client->area);
      EXPECT_NE(maps.find("/libdecor-0.so"), std::string::npos);
      EXPECT_EQ(ErrorText(), "");
    } else {
      EXPECT_EQ(views.all, client->area);
      EXPECT_EQ(maps.find("/libdecor-0.so"), std::string::npos) << "libdecor kept";
      ExpectOneLine(ErrorText(), "'" + weston.Socket() + "'");
      EXPECT_NE(ErrorText().find(c.why), std::string::npos) << ErrorText();
    }
    EXPECT_TRUE(
        ShowsPicture(weston, folder_, expected, device, c.framed ? ShadowOverlap(c.scale) : 0));
  }
}

// Minimised is asked for once the first buffer has mapped the window, as
// weston drops the request earlier; weston then takes the window off the
// screen. Both ways of a toplevel: libdecor's frame, and our own where
// libdecor has no plugin.
TEST_F(WaylandProgram, IsMinimisedOnceItsFirstBufferMapsIt) {
  const std::filesystem::path noPlugins = folder_ / "no-plugins";
  ASSERT_TRUE(std::filesystem::create_directory(noPlugins));
  struct Case {
    const char* how;
    std::vector<std::string> environment;
  } cases[] = {
      {"libdecor's frame", {}},
      {"our own toplevel", {"LIBDECOR_PLUGIN_DIR=" + noPlugins.string()}},
  };
  const std::regex role(R"(get_xdg_surface\(new id xdg_surface@\d+, wl_surface@(\d+)\))");
  const std::regex minimised(R"(xdg_toplevel@\d+\.set_minimized\(\))");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Compositor weston({.panel = false, .protocolLog = true});
    Child program = Start(weston, {"--show", "minimized"}, c.environment);
    ASSERT_TRUE(Eventually([&] { return std::regex_search(weston.Log(), minimised); }));
    const std::string log = weston.Log();
    std::smatch made;
    ASSERT_TRUE(std::regex_search(log, made, role));
    // The shell's own client numbers its objects alike, but it is done
    // before the program starts.
    const std::string ours = made.suffix();
    const std::string surface = "wl_surface@" + made[1].str();
    const auto buffer = ours.find(surface + ".attach(wl_buffer@");
    const auto mapped =
        buffer == std::string::npos ? buffer : ours.find(surface + ".commit()", buffer);
    std::smatch asked;
    ASSERT_TRUE(std::regex_search(ours, asked, minimised));
    EXPECT_LT(mapped, static_cast<std::size_t>(asked.position(0)))
        << "asked before its first buffer was committed";
    EXPECT_TRUE(Eventually([&] { return !Toplevel(WestonScene(weston), kTitle, kAppId); }))
        << "weston still shows it";
    program.Kill(SIGTERM);
  }
}

// What ShadowOverlap leaves out is libdecor's and weston's doing, not the
// program's: a client that only shows one white buffer at the output's
// scale in libdecor's frame gets the same ring, and nothing else of its
// client area differs. When this fails, the ring is gone: ShadowOverlap
// should go with it.
TEST_F(WaylandProgram, LibdecorsShadowRingsAMinimalClientsAreaToo) {
  const display::Size logical{320, 240};
  const int scale = 2;
  Compositor weston({.output = {640, 480}, .scale = scale});
  Child client({FRAMED_CLIENT, std::to_string(logical.width), std::to_string(logical.height),
                std::to_string(scale)},
               weston.ClientEnvironment(), folder_ / "stderr");
  const display::Size device = Scaled(logical, scale);
  const std::vector<std::uint32_t> white(static_cast<std::size_t>(device.width) * device.height,
                                         0xffffff);
  std::vector<std::uint32_t> shown;
  const bool settled = Eventually([&] {
    const auto view = Toplevel(WestonScene(weston), "framed client", "framed-client");
    if (!view || SizeOf(view->area) != logical) return false;
    shown = ScreenPixels(weston, folder_, view->area);
    return Inside(shown, device, 1) == Inside(white, device, 1);
  });
  EXPECT_TRUE(settled) << "the client area differs inside its outermost ring";
  EXPECT_NE(shown, white) << "no ring: libdecor's shadow leaves the client area alone";
  EXPECT_EQ(ErrorText(), "");
}

}  // namespace
}  // namespace wltest
