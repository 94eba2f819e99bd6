#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "display/rect.h"

namespace wltest {

inline constexpr char kTitle[] = "Varnholt demo";  // the caption
inline constexpr char kAppId[] = "varnholt-demo";

// Device pixels are physical pixels, and the resolution follows them.
inline display::Size Scaled(display::Size logical, int scale) {
  return {logical.width * scale, logical.height * scale};
}
inline int DpiAt(int scale) {
  return 96 * scale;
}

// One line of the program's own, naming `names`.
inline void ExpectOneLine(const std::string& text, const std::string& names) {
  EXPECT_EQ(text.rfind("varnholt-demo: ", 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_TRUE(text.ends_with("\n")) << text;
  EXPECT_NE(text.find(names), std::string::npos) << text << " does not name " << names;
}

}  // namespace wltest

namespace display {
inline void PrintTo(const Size& size, std::ostream* out) {
  *out << size.width << "x" << size.height;
}
inline void PrintTo(const Rect& r, std::ostream* out) {
  *out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}
}  // namespace display
