#include "figures.h"

#include <algorithm>
#include <cstdint>

namespace bench {
namespace {

// One axis of a mapping mode's extents.
struct Scale {
  std::int64_t window;
  std::int64_t viewport;
};

// floor(logical * viewport / window + 1/2), exactly; window is positive in
// every mode the program uses.
int Device(int logical, Scale scale) {
  const std::int64_t numerator = 2 * logical * scale.viewport + scale.window;
  const std::int64_t denominator = 2 * scale.window;
  std::int64_t quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return static_cast<int>(quotient);
}

display::Rect Box(int left, int top, int right, int bottom, Scale x, Scale y) {
  const int l = Device(left, x);
  const int r = Device(right, x);
  const int t = Device(top, y);
  const int b = Device(bottom, y);
  return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

}  // namespace

std::vector<Figure> ProgramFigures(int dpi) {
  const Scale text{1, 1};
  const Scale himetricX{2540, dpi};
  const Scale himetricY{2540, -dpi};
  const Scale lometricX{254, dpi};
  const Scale lometricY{254, -dpi};
  const Scale loenglishX{100, dpi};
  const Scale loenglishY{100, -dpi};
  // MM_ANISOTROPIC keeps MM_LOENGLISH's extents until the program sets a
  // viewport of (1, 1) and a window of (1, 10).
  const Scale anisotropicX{1, 1};
  const Scale anisotropicY{10, 1};
  return {
      {Box(100, 100, 300, 300, text, text), 0x000000, false},
      {Box(100, -100, 300, -300, himetricX, himetricY), 0xFF0000, false},
      {Box(100, -100, 300, -300, lometricX, lometricY), 0x0000FF, false},
      {Box(100, -100, 300, -300, loenglishX, loenglishY), 0xFF00FF, false},
      {Box(100, 300, 300, 500, anisotropicX, anisotropicY), 0x0000FF, true},
  };
}

}  // namespace bench
