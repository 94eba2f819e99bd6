#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/address_sanitizer.h"
#include "read_file.h"
#include "run_program.h"
#include "scratch_dir.h"

namespace {

constexpr const char* kHint = "Try 'varnholt-demo --help'.";

struct BadLine {
  std::vector<std::string> args;
  std::string error;
};

TEST(CommandLine, BadLinesExitTwoWithOneLineAndTheHint) {
  const std::vector<BadLine> cases = {
      {{"--bogus"}, "varnholt-demo: unknown option '--bogus'"},
      {{"--dpi"}, "varnholt-demo: option '--dpi' needs a value"},
      {{"--dpi", "23"},
       "varnholt-demo: invalid value '23' for --dpi: expected a whole number from 24 to 2400"},
      {{"--show", "sideways"},
       "varnholt-demo: invalid value 'sideways' for --show: expected normal, minimized or "
       "maximized"},
      {{"--size", "0x100"},
       "varnholt-demo: invalid value '0x100' for --size: expected WxH, each from 1 to 16384"},
      {{"stray"}, "varnholt-demo: unexpected argument 'stray'"},
  };
  for (const BadLine& bad : cases) {
    std::vector<std::string> args = {"--offscreen"};
    args.insert(args.end(), bad.args.begin(), bad.args.end());
    const Outcome run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 2) << bad.error;
    EXPECT_EQ(Lines(run.err), (std::vector<std::string>{bad.error, kHint}));
  }
}

TEST(CommandLine, HelpAndVersionPrintAndExitZero) {
  const Outcome help = RunProgram({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--offscreen"), std::string::npos);
  const Outcome version = RunProgram({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "varnholt-demo 1.0.0\n");
}

// A descriptor closed with the test.
struct Descriptor {
  explicit Descriptor(int open) : fd(open) {}
  Descriptor(Descriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};

TEST(CommandLine, HelpAndVersionThatCannotBeWrittenExitOneWithOneLine) {
  struct Sink {
    const char* what;
    Descriptor out;
    int error;
  };
  std::vector<Sink> sinks;
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  sinks.push_back({"a pipe nobody reads", Descriptor(ends[1]), EPIPE});
  // A device of the full kind, major 1 minor 7, of the test's own.
  const ScratchDir scratch;
  const std::string full = scratch / "full";
  const bool haveFull = ::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;
  if (haveFull)
    sinks.push_back({"a full device", Descriptor(::open(full.c_str(), O_WRONLY)), ENOSPC});
  for (const Sink& sink : sinks) {
    ASSERT_GE(sink.out.fd, 0) << sink.what;
    for (const char* option : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(option) + " into " + sink.what);
      const Outcome run = RunProgram({option}, {.out = sink.out.fd});
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(Lines(run.err),
                (std::vector<std::string>{"varnholt-demo: cannot write to standard output: " +
                                          std::string(std::strerror(sink.error))}));
    }
  }
  if (!haveFull) GTEST_SKIP() << "no device of the full kind could be made: only the pipe tried";
}

TEST(RunTime, NoDisplayIsExitOneNamingItAndSuggestingOffscreen) {
  if (!VARNHOLT_HAS_X11) GTEST_SKIP() << "this build has no X11 display";
  const Outcome run = RunProgram({"--backend", "x11", "--display", ":987654"});
  EXPECT_EQ(run.exitCode, 1);
  const auto lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_TRUE(lines[0].starts_with("varnholt-demo: ")) << lines[0];
  EXPECT_NE(lines[0].find(":987654"), std::string::npos) << lines[0];
  // The command it suggests shows something without a display.
  const std::string suggested = "--offscreen --screenshot FILE";
  ASSERT_NE(lines[0].find(suggested), std::string::npos) << lines[0];
  const ScratchDir scratch;
  const std::string file = scratch / "shown.png";
  const Outcome shown = RunProgram({"--offscreen", "--screenshot", file});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_GT(std::filesystem::file_size(file), 0u);
}

// A display the build was made without fails the run as one that cannot be
// opened does; with none at all, so does the automatic choice.
TEST(RunTime, ADisplayNotBuiltIsExitOneWithOneLine) {
  struct Missing {
    const char* backend;
    bool built;
    std::string line;
  };
  const std::string without =
      " (use --offscreen --screenshot FILE to write the window to a PNG file instead)";
  const Missing cases[] = {
      {"x11", VARNHOLT_HAS_X11, "varnholt-demo: this build has no X11 display" + without},
      {"wayland", VARNHOLT_HAS_WAYLAND,
       "varnholt-demo: this build has no Wayland display" + without},
      {"auto", VARNHOLT_HAS_X11 || VARNHOLT_HAS_WAYLAND,
       "varnholt-demo: this build has no display" + without},
  };
  int tried = 0;
  for (const Missing& c : cases) {
    if (c.built) continue;
    ++tried;
    const Outcome run = RunProgram({"--backend", c.backend});
    EXPECT_EQ(run.exitCode, 1) << c.backend;
    EXPECT_EQ(Lines(run.err), std::vector<std::string>{c.line});
  }
  if (tried == 0) GTEST_SKIP() << "this build has every display";
}

TEST(RunTime, UnwritableScreenshotIsExitOneAndLeavesTheFileAlone) {
  const ScratchDir scratch;
  const std::filesystem::path dir = scratch.Path();
  const auto file = dir / "not-a-dir";
  std::ofstream(file) << "precious";
  const std::vector<std::string> targets = {(file / "shot.png").string(),
                                            (dir / "missing" / "shot.png").string()};
  for (const std::string& target : targets) {
    const Outcome run = RunProgram({"--offscreen", "--screenshot", target});
    EXPECT_EQ(run.exitCode, 1) << target;
    const auto lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_TRUE(lines[0].starts_with("varnholt-demo: ")) << lines[0];
  }
  EXPECT_EQ(ReadFile(file), "precious");
}

// The program loads libpng only to write a screenshot; one that cannot be
// loaded fails that write alone.
TEST(RunTime, ABrokenLibpngFailsOnlyTheScreenshotWithOneLine) {
  const ScratchDir scratch;
  const std::filesystem::path dir = scratch.Path();
  const std::string soname = "libpng" + std::to_string(PNG_LIBPNG_VER_DLLNUM) + ".so." +
                             std::to_string(PNG_LIBPNG_VER_SONUM);
  std::ofstream(dir / soname) << "not a library";
  ASSERT_EQ(::setenv("LD_LIBRARY_PATH", dir.c_str(), 1), 0);
  const auto shot = dir / "shot.png";
  const Outcome failed = RunProgram({"--offscreen", "--screenshot", shot.string()});
  const Outcome plain = RunProgram({"--offscreen"});
  ::unsetenv("LD_LIBRARY_PATH");
  EXPECT_EQ(failed.exitCode, 1);
  const auto lines = Lines(failed.err);
  ASSERT_EQ(lines.size(), 1u) << failed.err;
  EXPECT_TRUE(
      lines[0].starts_with("varnholt-demo: cannot write screenshot '" + shot.string() + "': "))
      << lines[0];
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "a file was left";
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
}

// A file-size limit makes a write past it fail with EFBIG, not end the
// run by a signal: the line says so, and no file is left, the temporary
// one beside the target nor the target itself. Standard output too.
TEST(RunTime, AFileSizeLimitBelowTheScreenshotIsExitOneWithOneLine) {
  const ScratchDir dir;
  const std::string shot = dir / "shot.png";
  const std::string cause = std::strerror(EFBIG);
  const rlim_t limit = 512;  // bytes: less than any picture of the figures
  const Outcome file =
      RunProgram({"--offscreen", "--screenshot", shot}, {.limits = {{RLIMIT_FSIZE, limit}}});
  EXPECT_EQ(file.signal, 0);
  EXPECT_EQ(file.exitCode, 1);
  EXPECT_EQ(Lines(file.err), (std::vector<std::string>{"varnholt-demo: cannot write screenshot '" +
                                                       shot + "': " + cause}));
  EXPECT_EQ(dir.Entries(), std::set<std::string>{});

  const Outcome standard =
      RunProgram({"--offscreen", "--screenshot", "-"}, {.limits = {{RLIMIT_FSIZE, limit}}});
  EXPECT_EQ(standard.signal, 0);
  EXPECT_EQ(standard.exitCode, 1);
  EXPECT_EQ(Lines(standard.err),
            (std::vector<std::string>{"varnholt-demo: cannot write screenshot '-': " + cause}));
}

// A library the program loads that lacks one of the functions it calls (a
// stand-in with every other one) is found out before any call: one line
// naming the library and the function, exit 1, and no screenshot left.
TEST(RunTime, ALoadedLibraryLackingAFunctionIsExitOneWithOneLineNamingBoth) {
  const ScratchDir dir;
  const std::string shot = dir / "shot.png";
  const std::string png = "libpng" + std::to_string(PNG_LIBPNG_VER_DLLNUM) + ".so." +
                          std::to_string(PNG_LIBPNG_VER_SONUM);
  const struct {
    std::string soname;
    std::string standIn;
    std::string lacks;
    std::vector<std::string> args;
    std::string line;
    bool x11;  // loaded for a run on X, which the build may lack
  } cases[] = {
      // Loaded before the display is opened: no server needed.
      {"libX11.so.6",
       VARNHOLT_STAND_IN_LIBX11,
       VARNHOLT_STAND_IN_LIBX11_LACKS,
       {"--backend", "x11", "--display", ":987654"},
       "cannot load the X11 client library: libX11.so.6",
       true},
      {"libXext.so.6",
       VARNHOLT_STAND_IN_LIBXEXT,
       VARNHOLT_STAND_IN_LIBXEXT_LACKS,
       {"--backend", "x11", "--display", ":987654"},
       "cannot load the X11 client library: libXext.so.6",
       true},
      {png,
       VARNHOLT_STAND_IN_LIBPNG,
       VARNHOLT_STAND_IN_LIBPNG_LACKS,
       {"--offscreen", "--screenshot", shot},
       "cannot write screenshot '" + shot + "': " + png,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.soname);
    if (c.x11 && !VARNHOLT_HAS_X11) continue;
    const std::filesystem::path libraries = dir / c.soname.substr(0, c.soname.find('.'));
    std::filesystem::create_directory(libraries);
    std::filesystem::create_symlink(c.standIn, libraries / c.soname);
    ASSERT_EQ(::setenv("LD_LIBRARY_PATH", libraries.c_str(), 1), 0);
    const Outcome run = RunProgram(c.args);
    ::unsetenv("LD_LIBRARY_PATH");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Lines(run.err),
              (std::vector<std::string>{"varnholt-demo: " + c.line + " has no " + c.lacks}));
    EXPECT_FALSE(std::filesystem::exists(shot));
  }
}

// The same words as when the X11 display cannot make the window's buffer.
TEST(RunTime, RunningOutOfMemoryIsExitOneWithOneLine) {
#if defined(VARNHOLT_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
  // 16384 x 16384 pixels of 4 bytes are 1 GiB: more than the run may have.
  const Outcome run = RunProgram({"--offscreen", "--size", "16384x16384"},
                                 {.limits = {{RLIMIT_AS, rlim_t{768} << 20}}});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(Lines(run.err),
            (std::vector<std::string>{"varnholt-demo: out of memory for a 16384x16384 window"}));
}

}  // namespace
