/*
 * Builds the expected results that tests compare a real run against: pixels from integer
 * arithmetic, trace lines from fixed text. Figures turns a resolution and a set of colours into
 * boxes in paint order, and Render paints such a list onto a white canvas, walking each outline
 * pixel by pixel so that dashes fall where the path puts them. PaintCalls is separate from both:
 * its coordinates are written out for 96 dpi, not taken from Figures. Nothing is kept between
 * calls.
 */
#include "figures.h"

namespace expected {

// `colors` needs at least five entries, one per figure in paint order, as they are indexed without
// a check.
std::vector<Figure> Figures(int dpi, const std::vector<std::uint32_t>& colors) {
  // At 144 dpi and 100 units per inch, 100 becomes (2 * 100 * 144 + 100) / 200 = 144 and 300
  // becomes 432.
  auto metric = [dpi](int unitsPerInch) {
    return Box{Scaled(100, dpi, unitsPerInch), Scaled(100, dpi, unitsPerInch),
               Scaled(300, dpi, unitsPerInch), Scaled(300, dpi, unitsPerInch)};
  };
  return {
      {{100, 100, 300, 300}, colors[0], false}, {metric(2540), colors[1], false},  // 0.01 mm
      {metric(254), colors[2], false},                                             // 0.1 mm
      {metric(100), colors[3], false},                                             // 0.01 inch
      {{100, 30, 300, 50}, colors[4], true},
  };
}

namespace {

// The outline's pixels in path order: the top row left to right, the right
// column down, the bottom row right to left, the left column up.
std::vector<std::pair<int, int>> Outline(const Box& b) {
  std::vector<std::pair<int, int>> path;
  for (int x = b.left; x < b.right; ++x) path.emplace_back(x, b.top);
  for (int y = b.top + 1; y < b.bottom; ++y) path.emplace_back(b.right - 1, y);
  // Starts at right - 2 because the right column ended on the corner. In a box one row high the
  // bottom row is the top row, and listing it again would lengthen the path; the left column has
  // the same guard for a box one column wide.
  for (int x = b.right - 2; x >= b.left && b.bottom - 1 > b.top; --x)
    path.emplace_back(x, b.bottom - 1);
  for (int y = b.bottom - 2; y > b.top && b.right - 1 > b.left; --y) path.emplace_back(b.left, y);
  return path;
}

}  // namespace

std::vector<std::uint32_t> Render(int width, int height, const std::vector<Figure>& figures) {
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height, kWhite);
  auto put = [&](int x, int y, std::uint32_t color) {
    // Clips to the picture: without the test on x, a pixel past the right edge would land in the
    // next row.
    if (x >= 0 && y >= 0 && x < width && y < height) picture[y * width + x] = color;
  };
  for (const Figure& f : figures) {
    for (int y = f.box.top + 1; y < f.box.bottom - 1; ++y) {
      for (int x = f.box.left + 1; x < f.box.right - 1; ++x) put(x, y, kWhite);
    }
    // The count runs on round the corners. Figure 5's top row takes steps 0 to 199, so its right
    // column starts at step 200, 8 into a dash: y 31 to 40 are on, 41 to 46 off.
    int step = 0;
    for (const auto& [x, y] : Outline(f.box)) {
      const bool on = !f.dashed || step % 24 < 18;
      put(x, y, on ? f.color : kWhite);
      ++step;
    }
  }
  return picture;
}

std::vector<std::string> PaintCalls(const std::string& client, int dc, int firstPen,
                                    const std::string& indent) {
  const std::string hdc = "hdc " + std::to_string(dc);
  // With firstPen 5 the four pens are hpen 5 to hpen 8.
  auto pen = [&](int i) { return "hpen " + std::to_string(firstPen + i); };
  const std::vector<std::string> calls = {
      "BeginPaint(hwnd 1) -> " + hdc + " paint " + client + " erase",
      "Rectangle(" + hdc + ", 100, 100, 300, 300) -> 1 MM_TEXT device (100, 100)-(300, 300)",
      "CreatePen(PS_SOLID, 1, RGB(255, 0, 0)) -> " + pen(0),
      "SelectObject(" + hdc + ", " + pen(0) + ") -> BLACK_PEN",
      "SetMapMode(" + hdc + ", MM_HIMETRIC) -> MM_TEXT",
      // 100 and 300 hundredths of a millimetre at 96 dpi: 3.8 and 11.3 pixels.
      "Rectangle(" + hdc + ", 100, -100, 300, -300) -> 1 MM_HIMETRIC device (4, 4)-(11, 11)",
      "CreatePen(PS_SOLID, 1, RGB(0, 0, 255)) -> " + pen(1),
      "SelectObject(" + hdc + ", " + pen(1) + ") -> " + pen(0),
      "SetMapMode(" + hdc + ", MM_LOMETRIC) -> MM_HIMETRIC",
      "Rectangle(" + hdc + ", 100, -100, 300, -300) -> 1 MM_LOMETRIC device (38, 38)-(113, 113)",
      "SetMapMode(" + hdc + ", MM_LOENGLISH) -> MM_LOMETRIC",
      "CreatePen(PS_SOLID, 1, RGB(255, 0, 255)) -> " + pen(2),
      "SelectObject(" + hdc + ", " + pen(2) + ") -> " + pen(1),
      "Rectangle(" + hdc + ", 100, -100, 300, -300) -> 1 MM_LOENGLISH device (96, 96)-(288, 288)",
      "SetMapMode(" + hdc + ", MM_ANISOTROPIC) -> MM_LOENGLISH",
      "SetViewportExtEx(" + hdc + ", 1, 1) -> 1",
      "SetWindowExtEx(" + hdc + ", 1, 10) -> 1",
      "CreatePen(PS_DASH, 1, RGB(0, 0, 255)) -> " + pen(3),
      "SelectObject(" + hdc + ", " + pen(3) + ") -> " + pen(2),
      "Rectangle(" + hdc + ", 100, 300, 300, 500) -> 1 MM_ANISOTROPIC device (100, 30)-(300, 50)",
      "SelectObject(" + hdc + ", BLACK_PEN) -> " + pen(3),
      "DeleteObject(" + pen(3) + ") -> 1",
      "DeleteObject(" + pen(2) + ") -> 1",
      "DeleteObject(" + pen(1) + ") -> 1",
      "DeleteObject(" + pen(0) + ") -> 1",
      "EndPaint(hwnd 1) -> 1",
  };
  std::vector<std::string> lines;
  for (const std::string& call : calls) lines.push_back(indent + call);
  return lines;
}

}  // namespace expected
