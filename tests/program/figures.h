#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The picture the program must show, worked out from the platform's rules:
// the transform rounds halves up, every pen here is one pixel wide, the
// dash runs 18 on, 6 off from each figure's top-left pixel, gaps and
// interiors are white, later figures cover earlier ones.
namespace expected {

inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kBlue = 0x0000FF;
inline constexpr std::uint32_t kMagenta = 0xFF00FF;

struct Box {
  int left, top, right, bottom;  // device pixels, right and bottom excluded
  friend bool operator==(const Box&, const Box&) = default;
};

struct Figure {
  Box box;
  std::uint32_t color;  // 0x00RRGGBB
  bool dashed;
};

// floor(logical * dpi / unitsPerInch + 1/2), for logical >= 0.
constexpr int Scaled(int logical, int dpi, int unitsPerInch) {
  return (2 * logical * dpi + unitsPerInch) / (2 * unitsPerInch);
}

// The five figures at `dpi`, with the pen colours the context holds.
std::vector<Figure> Figures(int dpi, const std::vector<std::uint32_t>& colors = {
                                         kBlack, kRed, kBlue, kMagenta, kBlue});

// A width x height picture of `figures` over white.
std::vector<std::uint32_t> Render(int width, int height, const std::vector<Figure>& figures);

// The trace of one paint of the five figures at 96 dpi, from BeginPaint to
// EndPaint of hwnd 1 over a client area of `client`: context `dc`, pens
// numbered from `firstPen`, every line after `indent`.
std::vector<std::string> PaintCalls(const std::string& client, int dc, int firstPen,
                                    const std::string& indent);

}  // namespace expected
