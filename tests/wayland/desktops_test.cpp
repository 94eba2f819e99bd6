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

// The program under the desktops people use, each headless and one
// instance for all that is asked of it at one scale: KWin, GNOME Shell,
// phoc and cage. KWin and GNOME Shell say over their bus where the window
// is and what state it is in; phoc and cage give every window their whole
// output, and what the program asked of them is in their protocol log;
// phoc also tells a task bar of its windows, and closes them.
namespace wltest {
namespace {

using namespace std::chrono_literals;

struct DesktopCase {
  const char* name;
  CompositorConfig config;
  bool clientFrames;  // the compositor asks for them: libdecor draws them
  // What the screen shows can be compared: the bus says where the client
  // area is, or it is the whole output. Cage 0.1.4's screen keeps only the
  // area of the window's first buffer (CageScreen below).
  bool screenCompared;
};

void PrintTo(const DesktopCase& c, std::ostream* out) {
  *out << c.name;
}

bool HasBus(Kind kind) {
  return kind == Kind::kKwin || kind == Kind::kGnome;
}

// Phoc tells a task bar of its windows, and closes them on its asking.
bool HasTaskBar(Kind kind) {
  return kind == Kind::kPhoc;
}

// The resolution of `scale120`: 96 a whole unit of scale.
int DpiOf(int scale120) {
  return 96 * scale120 / 120;
}

// A size in logical pixels in device pixels, rounded as the
// fractional-scale protocol rounds it: halves away from zero.
display::Size DeviceSize(display::Size logical, int scale120) {
  return {(logical.width * scale120 + 60) / 120, (logical.height * scale120 + 60) / 120};
}

class UnderDesktop : public WaylandProgram, public ::testing::WithParamInterface<DesktopCase> {
 protected:
  const CompositorConfig& Config() const { return GetParam().config; }
  int Scale120() const { return Scale120Of(Config()); }

  // The program's window, once the compositor shows it: from the bus where
  // there is one, else from what the compositor configured, the whole
  // output, with the title it was given.
  std::optional<DesktopWindow> Window(const Compositor& compositor) const {
    std::optional<DesktopWindow> window;
    Eventually([&] {
      window = Now(compositor);
      return window.has_value();
    });
    return window;
  }

  std::optional<DesktopWindow> Now(const Compositor& compositor) const {
    auto window = HasBus(Config().kind) ? Listed(compositor) : Configured(compositor);
    if (window && window->device.Empty()) return std::nullopt;
    return window;
  }

  static std::optional<DesktopWindow> Listed(const Compositor& compositor) {
    const std::vector<DesktopWindow> windows = DesktopWindowsOf(compositor, kAppId);
    if (windows.size() != 1) return std::nullopt;
    return windows.front();
  }

  // The last size the compositor configured, with the title and app_id
  // it was told, as its log of the conversation has them.
  std::optional<DesktopWindow> Configured(const Compositor& compositor) const {
    const std::string log = compositor.Log();
    const std::regex title(R"re(xdg_toplevel@\d+\.set_title\("([^"]*)"\))re");
    const std::regex appId(R"re(xdg_toplevel@\d+\.set_app_id\(")re" + std::string(kAppId) +
                           R"re("\))re");
    const std::regex configure(R"(-> xdg_toplevel@\d+\.configure\((\d+), (\d+),)");
    std::smatch named;
    if (!std::regex_search(log, named, title) || !std::regex_search(log, appId)) {
      return std::nullopt;
    }
    DesktopWindow window;
    window.title = named[1];
    for (auto m = std::sregex_iterator(log.begin(), log.end(), configure);
         m != std::sregex_iterator(); ++m) {
      window.logical = {std::stoi((*m)[1]), std::stoi((*m)[2])};
    }
    if (window.logical != Output(compositor)) return std::nullopt;  // not yet its whole output
    window.device = display::Whole(DeviceSize(window.logical, Scale120()));
    return window;
  }

  display::Size Output(const Compositor&) const {
    return Config().kind == Kind::kCage ? display::Size{1280, 720} : Config().output;
  }

  // The screen shows exactly what an offscreen run writes at the window's
  // size in device pixels and at the scale's resolution.
  bool ShowsPicture(const Compositor& compositor, const std::vector<std::uint32_t>& expected,
                    std::optional<DesktopWindow>& window) const {
    return Eventually([&] {
      window = Now(compositor);
      return window && Cut(WholeScreen(compositor, folder_), window->device) == expected;
    });
  }

  std::vector<std::uint32_t> Expected(const DesktopWindow& window) const {
    return OffscreenPicture(SizeAndDpi(SizeOf(window.device), DpiOf(Scale120())));
  }

  // The picture on the screen and the program's own screenshot.
  void ExpectExactPicture(const Compositor& compositor, const std::string& shot) const {
    std::optional<DesktopWindow> window = Window(compositor);
    ASSERT_TRUE(window) << "no window of " << kAppId;
    EXPECT_EQ(window->title, kTitle);
    EXPECT_EQ(SizeOf(window->device), DeviceSize(window->logical, Scale120()))
        << "the buffer is the logical size " << testing::PrintToString(window->logical)
        << " times the scale";
    std::vector<std::uint32_t> expected = Expected(*window);
    EXPECT_TRUE(ShowsPicture(compositor, expected, window))
        << testing::PrintToString(SizeOf(window->device)) << " at " << DpiOf(Scale120()) << " dpi";
    expected = Expected(*window);
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(shot); })) << "no screenshot";
    const PngImage picture = ReadPng(shot);
    EXPECT_EQ((display::Size{picture.width, picture.height}), SizeOf(window->device));
    EXPECT_EQ(picture.pixels, expected);
  }
};

// Shown at its size and resolution, with its title and app_id, framed by
// whoever the compositor says draws frames, maximised when asked, closed on
// request, and ended in one line when the compositor dies.
TEST_P(UnderDesktop, ShowsFramesMaximisesClosesAndOutlivesNoCompositor) {
  CompositorConfig config = Config();
  config.protocolLog = !HasBus(config.kind);
  Compositor compositor(config);
  {
    SCOPED_TRACE("a normal start");
    const std::string shot = folder_ / "normal.png";
    Child program = Start(compositor, {"--size", "400x300", "--screenshot", shot});
    if (GetParam().screenCompared) ExpectExactPicture(compositor, shot);
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(shot); })) << "no screenshot";
    if (!GetParam().screenCompared && !GetParam().clientFrames) {
      // The window fills the output; the program's own picture is exact.
      const PngImage picture = ReadPng(shot);
      const display::Size device = DeviceSize(Output(compositor), Scale120());
      EXPECT_EQ((display::Size{picture.width, picture.height}), device);
      EXPECT_EQ(picture.pixels, OffscreenPicture(SizeAndDpi(device, DpiOf(Scale120()))));
    }
    const std::string maps = ReadFile("/proc/" + std::to_string(program.Pid()) + "/maps");
    EXPECT_EQ(maps.find("/libdecor-0.so") != std::string::npos, GetParam().clientFrames)
        << "libdecor draws the frames where the compositor asks for client-side ones";
    if (HasBus(config.kind)) {
      CloseDesktopWindows(compositor, kAppId);
      EXPECT_EQ(program.Exit(5s), 0) << "closed as a user closes it";
    }
    if (HasTaskBar(config.kind)) {
      std::vector<TaskBarEntry> entries;
      EXPECT_TRUE(Eventually([&] {
        entries = TaskBarOf(compositor, kAppId);
        return entries.size() == 1;
      }));
      if (!entries.empty()) {
        EXPECT_EQ(entries.front().title, kTitle);
        EXPECT_TRUE(entries.front().maximised) << "phoc maximises every window";
      }
      CloseFromTaskBar(compositor, kAppId);
      EXPECT_EQ(program.Exit(5s), 0) << "closed as a task bar closes it";
    }
    program.Kill(SIGTERM);
    EXPECT_EQ(ErrorText(), "");
  }
  if (HasBus(config.kind)) {
    // Three quarters of the room the compositor suggests, in logical
    // pixels: as wide as the output, as high as it less its panel, if any.
    SCOPED_TRACE("the default size");
    const std::string shot = folder_ / "default.png";
    Child program = Start(compositor, {"--screenshot", shot});
    const std::optional<DesktopWindow> window = Window(compositor);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->maximised);
    EXPECT_EQ(window->logical.width, Config().output.width * 3 / 4);
    EXPECT_LE(window->logical.height, Config().output.height * 3 / 4);
    ExpectExactPicture(compositor, shot);
    program.Kill(SIGTERM);
    EXPECT_EQ(ErrorText(), "");
  }
  if (HasBus(config.kind)) {
    SCOPED_TRACE("a maximised start");
    const std::string shot = folder_ / "maximised.png";
    Child program = Start(compositor, {"--show", "maximized", "--screenshot", shot});
    EXPECT_TRUE(Eventually([&] {
      const auto window = Now(compositor);
      return window && window->maximised;
    }));
    ExpectExactPicture(compositor, shot);
    program.Kill(SIGTERM);
    EXPECT_EQ(ErrorText(), "");
  }
  if (HasBus(config.kind)) {
    SCOPED_TRACE("a minimised start");
    Child program = Start(compositor, {"--show", "minimized"});
    EXPECT_TRUE(Eventually([&] {
      const auto window = Listed(compositor);
      return window && window->minimised;
    }));
    program.Kill(SIGTERM);
    EXPECT_EQ(ErrorText(), "");
  }
  {
    SCOPED_TRACE("the compositor killed");
    Child program = Start(compositor, {});
    ASSERT_TRUE(Window(compositor));
    const auto before = std::chrono::steady_clock::now();
    compositor.Kill(SIGKILL);
    EXPECT_EQ(program.Exit(5s), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    ExpectOneLine(ErrorText(), "'" + compositor.Socket() + "'");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, UnderDesktop,
    ::testing::Values(
        DesktopCase{
            "KWin_at_1", {.kind = Kind::kKwin, .output = {1024, 768}, .scale = 1}, false, true},
        DesktopCase{"KWin_at_1_5",
                    {.kind = Kind::kKwin, .output = {1024, 768}, .scale120 = 180},
                    false,
                    true},
        DesktopCase{
            "KWin_at_2", {.kind = Kind::kKwin, .output = {800, 600}, .scale = 2}, false, true},
        DesktopCase{
            "GNOME_at_1", {.kind = Kind::kGnome, .output = {1024, 768}, .scale = 1}, true, true},
        DesktopCase{
            "GNOME_at_2", {.kind = Kind::kGnome, .output = {1024, 768}, .scale = 2}, true, true},
        DesktopCase{
            "phoc_at_1", {.kind = Kind::kPhoc, .output = {800, 600}, .scale = 1}, false, true},
        DesktopCase{
            "phoc_at_2", {.kind = Kind::kPhoc, .output = {640, 480}, .scale = 2}, false, true},
        DesktopCase{
            "cage_drawing_no_frames", {.kind = Kind::kCage, .serverFrames = true}, false, false},
        DesktopCase{"cage_asking_for_frames", {.kind = Kind::kCage}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Cage 0.1.4 on its headless output shows the window's first buffer where
// it covers the output, and black beyond, after the window grows to the
// output and commits a buffer of that size, damaged whole, whose frame is
// done: the program's own screenshot of that buffer is exact. Disabled
// until the cause, in cage or its wlroots, is found.
TEST_F(WaylandProgram, DISABLED_CageShowsTheWholeWindowOnceItGrows) {
  Compositor cage({.kind = Kind::kCage, .serverFrames = true});
  Child program = Start(cage, {"--size", "400x300"});
  const std::vector<std::uint32_t> expected = OffscreenPicture(SizeAndDpi({1280, 720}, 96));
  EXPECT_TRUE(Eventually([&] { return WholeScreen(cage, folder_).pixels == expected; }));
}

}  // namespace
}  // namespace wltest
