/*
 * Paints the program's window inside the test process, on an offscreen display, and compares its
 * pixels with expected::Render at several resolutions, after repeated paints and after a resize.
 * Each test calls Start first, since that sets hwnd_, and then reads the window through Client and
 * Picture. Other checks look at single pixels with known colours, at drawing objects left alive
 * after a paint, and at how closing the window ends the message loop.
 */
#include <gtest/gtest.h>

#include "figures.h"
#include "program_fixture.h"

namespace {

class PictureTest : public ProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(PictureTest, FiguresLandWhereTheRulesPutThem) {
  const int dpi = GetParam();
  Start(dpi);
  const RECT client = Client();
  const int width = client.right;
  const auto picture = Picture();
  // Vectors of different lengths are unequal, so this also checks the picture's size before single
  // pixels are indexed below.
  ASSERT_EQ(picture, expected::Render(width, client.bottom, expected::Figures(dpi)));

  auto at = [&](int x, int y) { return picture[y * width + x]; };
  // Figure 5 is device 100 to 300 across and 30 to 50 down at any resolution.
  EXPECT_EQ(at(100, 30), expected::kBlue);
  // The dash is on here: (299, 49) is step 200 + 18 = 218 of the outline, and 218 % 24 = 2 is
  // below 18.
  EXPECT_EQ(at(299, 49), expected::kBlue);
  EXPECT_EQ(at(300, 30), expected::kWhite);
  EXPECT_EQ(at(100, 50), expected::kWhite);
  // Figures 2 to 4 lie below the top edge: their tops are on the screen.
  for (const auto& figure : expected::Figures(dpi)) EXPECT_GE(figure.box.top, 0);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PictureTest, ::testing::Values(72, 96, 144));

TEST_F(ProgramTest, FigureFourCoversFigureOnesTopLeftButNotItsOtherEdges) {
  Start(96);  // an inch takes fewer than 100 pixels: figure 4 is (96,96)-(288,288)
  const int width = Client().right;
  const auto picture = Picture();
  auto at = [&](int x, int y) { return picture[y * width + x]; };
  // Figure 4 is painted later, and its white interior runs from 97 to 286 both ways.
  EXPECT_EQ(at(150, 100), expected::kWhite) << "figure 1's top edge inside figure 4";
  EXPECT_EQ(at(100, 150), expected::kWhite) << "figure 1's left edge inside figure 4";
  EXPECT_EQ(at(295, 100), expected::kBlack) << "figure 1's top edge beyond figure 4";
  EXPECT_EQ(at(299, 150), expected::kBlack) << "figure 1's right edge";
  EXPECT_EQ(at(150, 299), expected::kBlack) << "figure 1's bottom edge";
  EXPECT_EQ(at(96, 96), expected::kMagenta);
  EXPECT_EQ(at(287, 287), expected::kMagenta);
}

TEST_F(ProgramTest, EveryPaintDrawsTheSameAndReleasesItsPens) {
  Start(96);
  const auto first = Picture();
  const std::size_t live = draw::LiveObjectCount();
  EXPECT_EQ(live, 0u) << "no pen or context outlives the first paint";
  for (int paint = 2; paint <= 10; ++paint) {
    Repaint();
    ASSERT_EQ(draw::LiveObjectCount(), live) << "after paint " << paint;
    if (paint == 2 || paint == 10) {
      EXPECT_EQ(Picture(), first) << "paint " << paint;
    }
  }
}

TEST_F(ProgramTest, ClosingTheMainWindowEndsTheRunWithZero) {
  Start(96);
  ASSERT_TRUE(PostMessage(hwnd_, WM_CLOSE, 0, 0));
  // PostMessage only queues the close, so the window goes away inside this loop. GetMessage
  // returns zero for WM_QUIT but still fills msg, which is why msg can be read afterwards.
  MSG msg;
  while (GetMessage(&msg, {}, 0, 0)) DispatchMessage(&msg);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_FALSE(IsWindow(hwnd_));
  EXPECT_EQ(CurrentApp()->m_pMainWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd_), nullptr);
}

TEST_F(ProgramTest, ResizingMovesNoFigure) {
  Start(96);
  const int width = Client().right;
  ShowWindow(hwnd_, SW_SHOWMAXIMIZED);  // the offscreen screen's whole size
  // Handles what the resize queued before the picture is read.
  MSG msg;
  while (PeekMessage(&msg, {}, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  const RECT grown = Client();
  ASSERT_GT(grown.right, width);
  EXPECT_EQ(Picture(), expected::Render(grown.right, grown.bottom, expected::Figures(96)));
}

}  // namespace
