#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "read_file.h"
#include "run_program.h"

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

TEST(RunTime, NoDisplayIsExitOneNamingItAndSuggestingOffscreen) {
  const Outcome run = RunProgram({"--display", ":987654"});
  EXPECT_EQ(run.exitCode, 1);
  const auto lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_TRUE(lines[0].starts_with("varnholt-demo: ")) << lines[0];
  EXPECT_NE(lines[0].find(":987654"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("--offscreen"), std::string::npos) << lines[0];
}

TEST(RunTime, UnwritableScreenshotIsExitOneAndLeavesTheFileAlone) {
  const auto dir = std::filesystem::temp_directory_path() / "varnholt-errors";
  std::filesystem::create_directories(dir);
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
  std::filesystem::remove_all(dir);
}

// The program loads libpng only to write a screenshot; one that cannot be
// loaded fails that write alone.
TEST(RunTime, ABrokenLibpngFailsOnlyTheScreenshotWithOneLine) {
  const auto dir = std::filesystem::temp_directory_path() / "varnholt-broken-libpng";
  std::filesystem::create_directories(dir);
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
  std::filesystem::remove_all(dir);
}

}  // namespace
