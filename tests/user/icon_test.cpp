/*
 * Checks the application icon's pictures against the PNG files in the icon directory, pixel by
 * pixel, and that a null handle or a neighbouring resource id yields no pictures.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "png_reader.h"
#include "stock_icons.h"
#include "user/user.h"

namespace {

// The window manager gets the very pixels the desktop's icon theme gets,
// which are opaque.
TEST(ApplicationIcon, IsTheDesktopIconsSixteenAndThirtyTwoPixelFiles) {
  const std::vector<display::Icon> pictures = user::IconPictures(LoadIcon({}, IDI_APPLICATION));
  const std::vector<int> sizes = {16, 32};
  // Stops the test on a mismatch, since the loop indexes both vectors by the same i.
  ASSERT_EQ(pictures.size(), sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const std::string size = std::to_string(sizes[i]);
    const PngImage png = ReadPng(std::string(VARNHOLT_ICON_DIR) + "/" + size + "x" + size +
                                 "/apps/varnholt-demo.png");
    ASSERT_EQ(png.width, sizes[i]);
    ASSERT_EQ(png.height, sizes[i]);
    std::vector<std::uint32_t> opaque;
    // ReadPng leaves the top byte zero, so full alpha is added: 0x00123456 becomes 0xFF123456.
    for (std::uint32_t rgb : png.pixels) opaque.push_back(0xFF000000 | rgb);
    EXPECT_EQ(pictures[i].size, sizes[i]);
    EXPECT_EQ(pictures[i].pixels, opaque) << size << " px";
  }
}

TEST(ApplicationIcon, IsTheOnlyIconWithPictures) {
  EXPECT_TRUE(user::IconPictures(HICON{}).empty());
  EXPECT_EQ(LoadIcon({}, IDI_APPLICATION + 1), HICON{});
  EXPECT_TRUE(user::IconPictures(LoadIcon({}, IDI_APPLICATION + 1)).empty());
}

}  // namespace
