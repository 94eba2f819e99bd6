#include <gtest/gtest.h>

#include "figures.h"
#include "program_fixture.h"

namespace {

// Room for the paint context and k pens: the pens that could not be made
// leave each figure with the pen the context still holds.
class ShortOfPens : public ProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShortOfPens, EachFigureUsesThePenStillHeld) {
  const int made = GetParam();
  Start(96, 1 + made);
  const std::vector<std::uint32_t> pens = {expected::kRed, expected::kBlue, expected::kMagenta,
                                           expected::kBlue};
  std::vector<std::uint32_t> colors = {expected::kBlack};
  for (int pen = 0; pen < 4; ++pen) colors.push_back(pen < made ? pens[pen] : colors.back());
  auto figures = expected::Figures(96, colors);
  figures[4].dashed = made == 4;

  const RECT client = Client();
  EXPECT_EQ(Picture(), expected::Render(client.right, client.bottom, figures));
  EXPECT_EQ(draw::LiveObjectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pens, ShortOfPens, ::testing::Range(0, 5));

}  // namespace
