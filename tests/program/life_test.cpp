#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "figures.h"
#include "png_reader.h"
#include "run_program.h"
#include "scratch_dir.h"

namespace {

// The whole run offscreen at 96 dpi, call by call, as on a real screen: the
// first paint happens inside UpdateWindow, before the loop; the screen's
// exposure of the shown window paints again from the loop; then, with
// nothing more to do, the window is closed as a user would close it.
std::vector<std::string> WholeRun() {
  std::vector<std::string> run = {
      R"(CreateWindowEx(0, "VarnholtFrame", "Varnholt demo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL) -> hwnd 1)",
      "ShowWindow(hwnd 1, SW_SHOWDEFAULT) -> 0",
      "UpdateWindow(hwnd 1)",
  };
  const std::string client = "(0, 0)-(768, 576)";  // three quarters of 1024x768
  for (const auto& line : expected::PaintCalls(client, 1, 1, "  ")) run.push_back(line);
  run.push_back("-> 1");
  for (const auto& line : expected::PaintCalls(client, 2, 5, "")) run.push_back(line);
  for (const char* line : {"DestroyWindow(hwnd 1)", "  PostQuitMessage(0)", "-> 1"}) {
    run.push_back(line);
  }
  return run;
}

TEST(Life, WholeRunOffscreenIsTheTracedSequenceAndExitsZero) {
  const Outcome run = RunProgram({"--offscreen", "--trace"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Lines(run.err), WholeRun());
}

TEST(Life, StartUpShowCommandReachesTheWindow) {
  const Outcome run = RunProgram({"--offscreen", "--trace", "--show", "minimized"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Lines(run.err).at(1), "ShowWindow(hwnd 1, SW_SHOWMINIMIZED) -> 0");
}

TEST(Life, ScreenshotIsTheClientArea) {
  const ScratchDir dir;
  const std::string path = dir / "shot.png";
  const Outcome run =
      RunProgram({"--offscreen", "--dpi", "144", "--size", "640x480", "--screenshot", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const PngImage image = ReadPng(path);
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  EXPECT_EQ(image.pixels, expected::Render(640, 480, expected::Figures(144)));
}

TEST(Life, MaximisedStartFillsTheScreen) {
  const ScratchDir dir;
  const std::string path = dir / "max.png";
  const Outcome run = RunProgram({"--offscreen", "--show", "maximized", "--screenshot", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const PngImage image = ReadPng(path);
  EXPECT_EQ(image.width, 1024);
  EXPECT_EQ(image.height, 768);
  EXPECT_EQ(image.pixels, expected::Render(1024, 768, expected::Figures(96)));
}

// With no room for even the paint context, each paint (the first, and the
// exposure's) fails once and is reported in one line; no storm of repaints
// follows, and the run still ends as the user closes the window.
TEST(Life, NoRoomForAPaintContextIsOneLineAPaintAndNoStorm) {
  const Outcome run = RunProgram({"--offscreen", "--object-quota", "0"});
  EXPECT_EQ(run.exitCode, 0);
  const std::string line =
      "varnholt-demo: out of drawing resources: the paint context could not be made";
  EXPECT_EQ(Lines(run.err), (std::vector<std::string>{line, line}));
}

TEST(Life, PensThatWereNeverMadeAreNeverReleased) {
  for (int pens = 0; pens <= 4; ++pens) {
    const Outcome run =
        RunProgram({"--offscreen", "--trace", "--object-quota", std::to_string(1 + pens)});
    EXPECT_EQ(run.exitCode, 0);
    int made = 0, failed = 0, released = 0;
    for (const std::string& line : Lines(run.err)) {
      if (line.starts_with("  CreatePen(")) (line.ends_with("-> NULL") ? failed : made)++;
      if (line.starts_with("  DeleteObject(")) {
        ++released;
        EXPECT_TRUE(line.ends_with("-> 1")) << line;
      }
    }
    EXPECT_EQ(made, pens);
    EXPECT_EQ(failed, 4 - pens);
    EXPECT_EQ(released, pens);
  }
}

}  // namespace
