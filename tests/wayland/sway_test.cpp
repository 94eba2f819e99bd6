#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "compositor.h"
#include "eventually.h"
#include "expectations.h"
#include "pixel_memory.h"
#include "png_reader.h"
#include "program_run.h"
#include "read_file.h"
#include "screen.h"

// The program under headless sway, which offers server-side decorations
// and sizes its windows itself.
namespace wltest {
namespace {

using namespace std::chrono_literals;

std::optional<SwayWindow> Window(const Compositor& sway) {
  std::optional<SwayWindow> window;
  Eventually([&] {
    window = SwayWindowOf(sway, kAppId);
    return window && !window->client.Empty();
  });
  return window;
}

std::string ForTheWindow(const std::string& command) {
  return "swaymsg '[app_id=\"" + std::string(kAppId) + "\"] " + command + "' >/dev/null";
}

// Sway's own record of the conversation: it offered the program server-side
// decorations and configured them (mode 2), and the program drew no frame
// of its own: no subsurfaces, no libdecor loaded, no line about it. Its
// buffers are XRGB8888 (wl_shm format 1), one of them the window's size.
TEST_F(WaylandProgram, TakesServerSideDecorationsFromSway) {
  Compositor sway({.kind = Kind::kSway, .protocolLog = true});
  Child program = Start(sway, {});
  const std::optional<SwayWindow> window = Window(sway);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->title, kTitle);
  EXPECT_EQ(window->pid, program.Pid());
  const std::regex asked(R"(zxdg_decoration_manager_v1@\d+\.get_toplevel_decoration\()");
  const std::regex given(R"(-> zxdg_toplevel_decoration_v1@\d+\.configure\(2\))");
  EXPECT_TRUE(Eventually([&] { return std::regex_search(sway.Log(), given); }));
  const std::string log = sway.Log();
  EXPECT_TRUE(std::regex_search(log, asked));
  EXPECT_EQ(log.find("get_subsurface("), std::string::npos);
  EXPECT_NE(window->border, "csd") << "sway draws the frame";
  const std::regex buffer(
      R"(wl_shm_pool@\d+\.create_buffer\(new id wl_buffer@\d+, \d+, (\d+), (\d+), \d+, (\d+)\))");
  const display::Size size = SizeOf(window->client);
  bool ofTheWindow = false;
  int buffers = 0;
  for (auto m = std::sregex_iterator(log.begin(), log.end(), buffer); m != std::sregex_iterator();
       ++m) {
    ++buffers;
    EXPECT_EQ((*m)[3], "1") << m->str();
    ofTheWindow =
        ofTheWindow || (std::stoi((*m)[1]) == size.width && std::stoi((*m)[2]) == size.height);
  }
  EXPECT_GT(buffers, 0);
  EXPECT_TRUE(ofTheWindow) << "no buffer of " << testing::PrintToString(size);
  const std::string maps = ReadFile("/proc/" + std::to_string(program.Pid()) + "/maps");
  EXPECT_EQ(maps.find("/libdecor-0.so"), std::string::npos);
  EXPECT_EQ(ErrorText(), "");
}

// Sway tiles the window whatever --size asked, then floats and resizes it
// on command: each size it configures is painted whole, as the offscreen
// run paints that size.
TEST_F(WaylandProgram, PaintsEachSizeSwayGivesIt) {
  Compositor sway({.kind = Kind::kSway});
  const std::string shot = folder_ / "shot.png";
  Child program = Start(sway, {"--size", "400x300", "--screenshot", shot});
  std::optional<SwayWindow> window = Window(sway);
  ASSERT_TRUE(window);
  const display::Size tiled = SizeOf(window->client);
  EXPECT_NE(tiled, (display::Size{400, 300})) << "tiled, not at the size asked";
  const std::vector<std::uint32_t> atTiled = OffscreenPicture(SizeAndDpi(tiled, 96));
  // Where sway puts the window settles after its size: its title bar may
  // come later.
  EXPECT_TRUE(Eventually([&] {
    window = SwayWindowOf(sway, kAppId);
    return window && ScreenPixels(sway, folder_, window->client) == atTiled;
  }));
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(shot); }));
  const PngImage picture = ReadPng(shot);
  EXPECT_EQ((display::Size{picture.width, picture.height}), tiled) << "the size shown";
  EXPECT_EQ(picture.pixels, atTiled);

  for (const char* command : {"floating enable, resize set width 500 px height 380 px",
                              "resize set width 300 px height 200 px"}) {
    SCOPED_TRACE(command);
    const display::Size before = SizeOf(window->client);
    sway.Tool(ForTheWindow(command));
    ASSERT_TRUE(Eventually([&] {
      window = SwayWindowOf(sway, kAppId);
      return window && SizeOf(window->client) != before;
    }));
    EXPECT_TRUE(Eventually([&] {
      window = SwayWindowOf(sway, kAppId);
      return window && ScreenPixels(sway, folder_, window->client) ==
                           OffscreenPicture(SizeAndDpi(SizeOf(window->client), 96));
    })) << "at "
        << testing::PrintToString(SizeOf(window->client));
  }
  EXPECT_EQ(ErrorText(), "");
}

// A storm of sizes, each its own command to sway, reuses the buffers'
// files, grown (a handful of files, not one a size), and once the sizes
// settle the run holds only the pages of the last size's one buffer, as a
// fresh start at that size does, and shows that size's picture. Watched
// from /proc while the storm blows.
TEST_F(WaylandProgram, AStormOfSizesMakesAFewBuffersAndKeepsWhatTheLastSizeTakes) {
  Compositor sway({.kind = Kind::kSway});
  Child program = Start(sway, {"--size", "640x480"});
  const pid_t pid = program.Pid();
  std::optional<SwayWindow> window = Window(sway);
  ASSERT_TRUE(window);
  sway.Tool(ForTheWindow("floating enable, resize set width 640 px height 480 px"));
  const std::string marker = "/memfd:varnholt-buffer";
  std::string storm = "for size in";
  for (int i = 1; i <= 80; ++i) {
    storm += " " + std::to_string(400 + i * 37 % 600) + "x" + std::to_string(300 + i * 53 % 400);
  }
  storm += " 300x200; do swaymsg \"[app_id=" + std::string(kAppId) +
           "] resize set width ${size%x*} px height ${size#*x} px\" >/dev/null; done";
  std::set<unsigned long> files;
  std::atomic<bool> blowing = true;
  std::thread blow([&] {
    sway.Tool(storm);
    blowing = false;
  });
  while (blowing) {
    const PixelMemory now = PixelMemoryOf(pid, marker);
    files.insert(now.files.begin(), now.files.end());
  }
  blow.join();
  EXPECT_LE(files.size(), 8u) << "for 81 sizes";

  // Sway's last size, once the picture shows it: the client area of the
  // last command's, whatever the frame took of it.
  EXPECT_TRUE(Eventually([&] {
    window = SwayWindowOf(sway, kAppId);
    return window && SizeOf(window->client).width <= 300 &&
           ScreenPixels(sway, folder_, window->client) ==
               OffscreenPicture(SizeAndDpi(SizeOf(window->client), 96));
  }));
  const display::Size last = SizeOf(window->client);
  const long wanted = PagesKiB(4L * last.width * last.height);
  EXPECT_TRUE(Eventually([&] {
    const PixelMemory now = PixelMemoryOf(pid, marker);
    return now.files.size() == 1 && now.residentKiB <= wanted + 8 && now.residentKiB >= wanted - 8;
  })) << "resident "
      << PixelMemoryOf(pid, marker).residentKiB << " KiB in "
      << PixelMemoryOf(pid, marker).files.size() << " files, a fresh start's " << wanted;
  EXPECT_EQ(ErrorText(), "");
}

// A resize whose every paint fails shows the background at the new size,
// as the new window did.
TEST_F(WaylandProgram, APaintThatFailsAfterAResizeShowsTheBackground) {
  Compositor sway({.kind = Kind::kSway});
  Child program = Start(sway, {"--object-quota", "0"});
  std::optional<SwayWindow> window = Window(sway);
  ASSERT_TRUE(window);
  for (const char* command : {"floating enable, resize set width 500 px height 380 px",
                              "resize set width 300 px height 200 px"}) {
    SCOPED_TRACE(command);
    const display::Size before = SizeOf(window->client);
    sway.Tool(ForTheWindow(command));
    EXPECT_TRUE(Eventually([&] {
      window = SwayWindowOf(sway, kAppId);
      if (!window || SizeOf(window->client) == before) return false;
      const display::Size size = SizeOf(window->client);
      return ScreenPixels(sway, folder_, window->client) ==
             std::vector<std::uint32_t>(static_cast<std::size_t>(size.width) * size.height,
                                        0xFFFFFF);
    }));
  }
}

// The surface enters an output of another scale and leaves the one it was
// on: the same logical size is repainted in that scale's pixels, at its
// resolution, and back again.
TEST_F(WaylandProgram, RepaintsAtTheScaleOfEachOutputItMovesTo) {
  const display::Size output{640, 480};
  Compositor sway({.kind = Kind::kSway, .output = output, .scale = 1, .secondScale = 2});
  Child program = Start(sway, {});
  std::optional<SwayWindow> window = Window(sway);
  ASSERT_TRUE(window);
  struct Case {
    const char* output;
    int scale;
    int left;  // where that output starts in the layout
  } cases[] = {{"HEADLESS-1", 1, 0}, {"HEADLESS-2", 2, output.width}, {"HEADLESS-1", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("on ") + c.output);
    sway.Tool(ForTheWindow(std::string("move container to output ") + c.output));
    ASSERT_TRUE(Eventually([&] {
      window = SwayWindowOf(sway, kAppId);
      return window && window->client.left >= c.left &&
             window->client.right <= c.left + output.width;
    }));
    const display::Size device = Scaled(SizeOf(window->client), c.scale);
    const std::vector<std::uint32_t> expected =
        OffscreenPicture(SizeAndDpi(device, DpiAt(c.scale)));
    EXPECT_TRUE(Eventually([&] {
      return ScreenPixels(sway, folder_, window->client, c.scale) == expected;
    })) << testing::PrintToString(device)
        << " at " << DpiAt(c.scale) << " dpi";
  }
  EXPECT_EQ(ErrorText(), "");
}

// The program's own screenshot is what the output the window first appears
// on shows: its pixels and resolution, whatever scale the other output has.
TEST_F(WaylandProgram, TakesItsScreenshotAtTheScaleOfTheOutputItAppearsOn) {
  const display::Size output{640, 480};
  struct Case {
    int scale;  // of the output the window appears on, the first
    int other;
  } cases[] = {{1, 2}, {2, 1}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("at scale " + std::to_string(c.scale) + " beside " + std::to_string(c.other));
    Compositor sway(
        {.kind = Kind::kSway, .output = output, .scale = c.scale, .secondScale = c.other});
    const std::string shot = folder_ / ("shot-" + std::to_string(++n) + ".png");
    Child program = Start(sway, {"--screenshot", shot});
    const std::optional<SwayWindow> window = Window(sway);
    ASSERT_TRUE(window);
    ASSERT_LE(window->client.right, output.width) << "on the first output";
    const display::Size device = Scaled(SizeOf(window->client), c.scale);
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(shot); }));
    const PngImage picture = ReadPng(shot);
    EXPECT_EQ((display::Size{picture.width, picture.height}), device);
    EXPECT_EQ(picture.pixels, OffscreenPicture(SizeAndDpi(device, DpiAt(c.scale))))
        << testing::PrintToString(device) << " at " << DpiAt(c.scale) << " dpi";
    EXPECT_EQ(ErrorText(), "");
  }
}

TEST_F(WaylandProgram, EndsWith0WhenSwayClosesTheWindow) {
  Compositor sway({.kind = Kind::kSway});
  Child program = Start(sway, {});
  ASSERT_TRUE(Window(sway));
  sway.Tool(ForTheWindow("kill"));
  EXPECT_EQ(program.Exit(5s), 0);
  EXPECT_EQ(ErrorText(), "");
}

// A window whose every paint fails to get its context still reaches the
// screen, white as it was made, and that is its screenshot; one line a
// failed paint.
TEST_F(WaylandProgram, ShowsTheBackgroundWhenEveryPaintFails) {
  Compositor sway({.kind = Kind::kSway});
  const std::string shot = folder_ / "shot.png";
  Child program = Start(sway, {"--object-quota", "0", "--screenshot", shot});
  const std::optional<SwayWindow> window = Window(sway);
  ASSERT_TRUE(window);
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(shot); }));
  const PngImage picture = ReadPng(shot);
  const display::Size size = SizeOf(window->client);
  EXPECT_EQ((display::Size{picture.width, picture.height}), size);
  EXPECT_EQ(picture.pixels, std::vector<std::uint32_t>(
                                static_cast<std::size_t>(size.width) * size.height, 0xFFFFFF));
  sway.Tool(ForTheWindow("kill"));
  EXPECT_EQ(program.Exit(5s), 0);
  int lines = 0;
  std::istringstream error(ErrorText());
  for (std::string line; std::getline(error, line); ++lines) {
    EXPECT_EQ(line, "varnholt-demo: out of drawing resources: the paint context could not be made");
  }
  EXPECT_GE(lines, 1);
}

}  // namespace
}  // namespace wltest
