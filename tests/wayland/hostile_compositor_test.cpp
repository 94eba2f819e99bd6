#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "child.h"
#include "eventually.h"
#include "expectations.h"
#include "read_file.h"
#include "scratch_dir.h"

// The program as a client of hostile_compositor.py, which says what no sane
// compositor says: numbers at the ends of 32 bits, globals missing, outputs
// that come and go. Whatever it says, the window opens and closes, exit 0,
// or the run ends with one line where no window can be what it asks. In the
// sanitizer build the same runs fail on any report: UndefinedBehaviorSanitizer
// does not recover and LeakSanitizer exits 1.
namespace wltest {
namespace {

using namespace std::chrono_literals;

constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();
// A window system holds 32767 pixels a side; a window the system sizes
// takes three quarters of the room, each side at most the 16384 that
// --size may ask.
constexpr int kDefaultOfHuge = std::min(32767 * 3 / 4, 16384);
// Of no output size at all: three quarters of a 1024x768 screen.
constexpr display::Size kDefaultOfNone{1024 * 3 / 4, 768 * 3 / 4};
// The largest scale: the resolution, 96 times it, is at most 2400.
constexpr int kLargestScale = 2400 / 96;

std::string Pair(std::int32_t a, std::int32_t b) {
  return std::to_string(a) + "x" + std::to_string(b);
}

// One run of the compositor, with a scenario's options, and the program as
// its one client.
class HostileRun {
 public:
  explicit HostileRun(const std::vector<std::string>& scenario) {
    std::vector<std::string> argv = {"/usr/bin/python3", HOSTILE_COMPOSITOR, dir_ / kSocket};
    argv.insert(argv.end(), scenario.begin(), scenario.end());
    compositor_ = Child(argv, {}, dir_ / "compositor.log");
    if (!Eventually([&] { return std::filesystem::exists(dir_ / kSocket); })) {
      throw std::runtime_error("the hostile compositor did not start: " + Log());
    }
  }

  // The program's exit status, once it has ended by itself.
  std::optional<int> Program(std::vector<std::string> args) {
    args.insert(args.begin(), {VARNHOLT_DEMO, "--backend", "wayland"});
    Child program(args,
                  {"XDG_RUNTIME_DIR=" + (dir_ / ""), std::string("WAYLAND_DISPLAY=") + kSocket,
                   "DISPLAY", "WAYLAND_SOCKET", "WAYLAND_DEBUG", "LIBDECOR_PLUGIN_DIR"},
                  dir_ / "stderr");
    return program.Exit(30s);
  }
  std::string Errors() const { return ReadFile(dir_ / "stderr"); }
  std::string Log() const { return ReadFile(dir_ / "compositor.log"); }
  // The compositor's lines that begin with `what`, each once.
  std::set<std::string> Said(const std::string& what) const {
    std::set<std::string> lines;
    std::istringstream log(Log());
    for (std::string line; std::getline(log, line);) {
      if (line.starts_with(what)) lines.insert(line);
    }
    return lines;
  }

 private:
  static constexpr char kSocket[] = "wl-hostile";
  ScratchDir dir_;
  Child compositor_;
};

std::string BufferLine(display::Size size, int scale) {
  return "buffer " + Pair(size.width, size.height) + " scale " + std::to_string(scale);
}

struct Numbers {
  const char* name;
  std::vector<std::string> compositor;
  std::vector<std::string> program;
  display::Size buffer;  // every buffer committed
  int scale;
};

void PrintTo(const Numbers& numbers, std::ostream* out) {
  *out << numbers.name;
}

class HostileNumbers : public ::testing::TestWithParam<Numbers> {};

// Sizes are bounded as they come in, so a huge output or suggestion gives a
// bounded default window; a huge scale draws at the largest one; a size or
// scale of nothing or less is as good as none said.
TEST_P(HostileNumbers, OpenTheWindowAtABoundedSize) {
  const Numbers& numbers = GetParam();
  HostileRun run(numbers.compositor);
  EXPECT_EQ(run.Program(numbers.program), 0) << run.Errors();
  EXPECT_EQ(run.Errors(), "");
  EXPECT_EQ(run.Said("buffer"), std::set<std::string>{BufferLine(numbers.buffer, numbers.scale)})
      << run.Log();
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, HostileNumbers,
    ::testing::Values(
        Numbers{
            "HugeMode", {"--mode=" + Pair(kHuge, kHuge)}, {}, {kDefaultOfHuge, kDefaultOfHuge}, 1},
        Numbers{"HugeLogicalSize",
                {"--xdg-output=" + Pair(kHuge, kHuge)},
                {},
                {kDefaultOfHuge, kDefaultOfHuge},
                1},
        Numbers{"HugeBounds",
                {"--bounds=" + Pair(kHuge, kHuge)},
                {},
                {kDefaultOfHuge, kDefaultOfHuge},
                1},
        Numbers{"HugeScale",
                {"--scale=" + std::to_string(kHuge)},
                {"--size", "64x48"},
                {64 * kLargestScale, 48 * kLargestScale},
                kLargestScale},
        Numbers{"NegativeNumbers",
                {"--mode=-5x-7", "--xdg-output=-3x-3", "--scale=-3", "--configure=-100x-100",
                 "--bounds=-1x-1"},
                {},
                kDefaultOfNone,
                1},
        Numbers{"Zeros",
                {"--mode=0x0", "--xdg-output=0x0", "--scale=0", "--bounds=0x0"},
                {},
                kDefaultOfNone,
                1}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a window the system sizes gets its room from, each source in turn:
// the bounds a compositor suggests, else the output's logical size
// (xdg-output's, else the mode over the scale). A logical size equal to
// the mode at a scale above 1, or bounds larger than every output, are in
// device pixels, as mutter 43 gives them, and are taken over the scale.
struct Source {
  const char* name;
  std::vector<std::string> compositor;
  display::Size room;  // logical
  int scale;
};

void PrintTo(const Source& source, std::ostream* out) {
  *out << source.name;
}

class DefaultSize : public ::testing::TestWithParam<Source> {};

TEST_P(DefaultSize, IsThreeQuartersOfTheRoomInLogicalPixels) {
  const Source& source = GetParam();
  HostileRun run(source.compositor);
  EXPECT_EQ(run.Program({}), 0) << run.Errors();
  EXPECT_EQ(run.Errors(), "");
  const display::Size logical{source.room.width * 3 / 4, source.room.height * 3 / 4};
  EXPECT_EQ(run.Said("buffer"),
            std::set<std::string>{BufferLine(
                {logical.width * source.scale, logical.height * source.scale}, source.scale)})
      << run.Log();
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DefaultSize,
    ::testing::Values(
        Source{"BoundsBeforeTheOutput",
               {"--mode=1600x1200", "--xdg-output=1600x1200", "--bounds=800x600"},
               {800, 600},
               1},
        Source{"XdgOutputsLogicalSize",
               {"--mode=2048x1536", "--scale=2", "--xdg-output=1024x768"},
               {1024, 768},
               2},
        Source{"TheModeOverTheScale", {"--mode=2048x1536", "--scale=2"}, {1024, 768}, 2},
        Source{"ALogicalSizeInDevicePixels",
               {"--mode=2048x1536", "--scale=2", "--xdg-output=2048x1536"},
               {1024, 768},
               2},
        Source{"BoundsInDevicePixels",
               {"--mode=2048x1536", "--scale=2", "--xdg-output=2048x1536", "--bounds=2048x1472"},
               {1024, 736},
               2},
        Source{"BoundsWithinTheOutputAtScale2",
               {"--mode=2048x1536", "--scale=2", "--xdg-output=1024x768", "--bounds=1024x736"},
               {1024, 736},
               2}),
    [](const auto& info) { return std::string(info.param.name); });

// A compositor that insists on a window no buffer can hold: one line that
// says so, exit 1.
TEST(HostileCompositor, ImpossibleConfigureEndsTheRunWithOneLine) {
  HostileRun run({"--configure=" + Pair(kHuge, kHuge)});
  EXPECT_EQ(run.Program({}), 1);
  ExpectOneLine(run.Errors(), Pair(32767, 32767));
}

// libdecor's plugins draw in subsurfaces: without wl_subcompositor (and no
// frames from the compositor) the window opens bare, with the one line.
TEST(HostileCompositor, NoSubcompositorNorDecorationsOpensTheWindowBare) {
  bool plugin = false;
  for (const auto& arch : std::filesystem::directory_iterator("/usr/lib")) {
    plugin =
        plugin || std::filesystem::exists(arch.path() / "libdecor/plugins-1/libdecor-cairo.so");
  }
  ASSERT_TRUE(plugin) << "libdecor's cairo plugin is not installed: nothing is tried";
  HostileRun run({"--no-subcompositor", "--no-decoration"});
  EXPECT_EQ(run.Program({"--size", "64x48"}), 0) << run.Errors();
  const std::string errors = run.Errors();
  ExpectOneLine(errors, "wl_subcompositor");
  EXPECT_TRUE(
      errors.starts_with("varnholt-demo: Wayland display 'wl-hostile' draws no window frames"))
      << errors;
  EXPECT_TRUE(errors.ends_with(": the window has none\n")) << errors;
  EXPECT_EQ(run.Said("buffer"), std::set<std::string>{BufferLine({64, 48}, 1)}) << run.Log();
}

// A compositor that draws no frames and goes while libdecor sets itself up
// (at libdecor's registry, then at its plugin's): the lost connection's one
// line, exit 1, and no crash in tearing libdecor down.
TEST(HostileCompositor, GoneWhileLibdecorSetsUpIsALostConnection) {
  for (const int registry : {2, 3}) {
    SCOPED_TRACE("gone at registry " + std::to_string(registry));
    HostileRun run({"--no-decoration", "--vanish-at-registry=" + std::to_string(registry)});
    EXPECT_EQ(run.Program({"--size", "64x48"}), 1) << run.Errors();
    ExpectOneLine(run.Errors(), "lost the connection to Wayland display 'wl-hostile'");
  }
}

// Monitors plugged in and out, each removed with the window's leave of it
// after its removal: every output's proxy is freed (in the sanitizer build
// LeakSanitizer reports nothing), and the run ends as any other.
TEST(HostileCompositor, OutputChurnLeavesNothingBehind) {
  constexpr int kOutputs = 1000;
  HostileRun run({"--churn=" + std::to_string(kOutputs)});
  EXPECT_EQ(run.Program({"--size", "64x48"}), 0) << run.Errors();
  EXPECT_EQ(run.Errors(), "");
  EXPECT_EQ(run.Said("close"),
            std::set<std::string>{"close after " + std::to_string(kOutputs) + " outputs"});
}

}  // namespace
}  // namespace wltest
