#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "figures.h"
#include "png_reader.h"
#include "run_program.h"

namespace {

// The whole run offscreen at 96 dpi, call by call: the first paint happens
// inside UpdateWindow, before the loop; the offscreen screen then closes the
// window as a user would.
const std::vector<std::string> kWholeRun = {
    R"(CreateWindowEx(0, "VarnholtFrame", "Varnholt demo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL) -> hwnd 1)",
    "ShowWindow(hwnd 1, SW_SHOWDEFAULT) -> 0",
    "UpdateWindow(hwnd 1)",
    "  BeginPaint(hwnd 1) -> hdc 1 paint (0, 0)-(768, 576) erase",
    "  Rectangle(hdc 1, 100, 100, 300, 300) -> 1 MM_TEXT device (100, 100)-(300, 300)",
    "  CreatePen(PS_SOLID, 1, RGB(255, 0, 0)) -> hpen 1",
    "  SelectObject(hdc 1, hpen 1) -> BLACK_PEN",
    "  SetMapMode(hdc 1, MM_HIMETRIC) -> MM_TEXT",
    "  Rectangle(hdc 1, 100, -100, 300, -300) -> 1 MM_HIMETRIC device (4, 4)-(11, 11)",
    "  CreatePen(PS_SOLID, 1, RGB(0, 0, 255)) -> hpen 2",
    "  SelectObject(hdc 1, hpen 2) -> hpen 1",
    "  SetMapMode(hdc 1, MM_LOMETRIC) -> MM_HIMETRIC",
    "  Rectangle(hdc 1, 100, -100, 300, -300) -> 1 MM_LOMETRIC device (38, 38)-(113, 113)",
    "  SetMapMode(hdc 1, MM_LOENGLISH) -> MM_LOMETRIC",
    "  CreatePen(PS_SOLID, 1, RGB(255, 0, 255)) -> hpen 3",
    "  SelectObject(hdc 1, hpen 3) -> hpen 2",
    "  Rectangle(hdc 1, 100, -100, 300, -300) -> 1 MM_LOENGLISH device (96, 96)-(288, 288)",
    "  SetMapMode(hdc 1, MM_ANISOTROPIC) -> MM_LOENGLISH",
    "  SetViewportExtEx(hdc 1, 1, 1) -> 1",
    "  SetWindowExtEx(hdc 1, 1, 10) -> 1",
    "  CreatePen(PS_DASH, 1, RGB(0, 0, 255)) -> hpen 4",
    "  SelectObject(hdc 1, hpen 4) -> hpen 3",
    "  Rectangle(hdc 1, 100, 300, 300, 500) -> 1 MM_ANISOTROPIC device (100, 30)-(300, 50)",
    "  SelectObject(hdc 1, BLACK_PEN) -> hpen 4",
    "  DeleteObject(hpen 4) -> 1",
    "  DeleteObject(hpen 3) -> 1",
    "  DeleteObject(hpen 2) -> 1",
    "  DeleteObject(hpen 1) -> 1",
    "  EndPaint(hwnd 1) -> 1",
    "-> 1",
    "DestroyWindow(hwnd 1)",
    "  PostQuitMessage(0)",
    "-> 1",
};

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("varnholt-life-" + name)).string();
}

TEST(Life, WholeRunOffscreenIsTheTracedSequenceAndExitsZero) {
  const Outcome run = RunProgram({"--offscreen", "--trace"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Lines(run.err), kWholeRun);
}

TEST(Life, StartUpShowCommandReachesTheWindow) {
  const Outcome run = RunProgram({"--offscreen", "--trace", "--show", "minimized"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Lines(run.err).at(1), "ShowWindow(hwnd 1, SW_SHOWMINIMIZED) -> 0");
}

TEST(Life, ScreenshotIsTheClientArea) {
  const std::string path = TempPath("shot.png");
  const Outcome run =
      RunProgram({"--offscreen", "--dpi", "144", "--size", "640x480", "--screenshot", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const PngImage image = ReadPng(path);
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  EXPECT_EQ(image.pixels, expected::Render(640, 480, expected::Figures(144)));
  std::filesystem::remove(path);
}

TEST(Life, MaximisedStartFillsTheScreen) {
  const std::string path = TempPath("max.png");
  const Outcome run = RunProgram({"--offscreen", "--show", "maximized", "--screenshot", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const PngImage image = ReadPng(path);
  EXPECT_EQ(image.width, 1024);
  EXPECT_EQ(image.height, 768);
  EXPECT_EQ(image.pixels, expected::Render(1024, 768, expected::Figures(96)));
  std::filesystem::remove(path);
}

// With no room for even the paint context, the paint fails once, is
// reported once, and the run still ends as the user closes the window.
TEST(Life, NoRoomForAPaintContextIsOneLineAndNoStorm) {
  const Outcome run = RunProgram({"--offscreen", "--gdi-quota", "0"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Lines(run.err),
            std::vector<std::string>{
                "varnholt-demo: out of drawing resources: the paint context could not be made"});
}

TEST(Life, PensThatWereNeverMadeAreNeverReleased) {
  for (int pens = 0; pens <= 4; ++pens) {
    const Outcome run =
        RunProgram({"--offscreen", "--trace", "--gdi-quota", std::to_string(1 + pens)});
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
