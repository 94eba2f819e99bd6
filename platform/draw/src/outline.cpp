#include "outline.h"

#include <algorithm>
#include <array>

#include "draw/draw.h"

namespace draw {
namespace {

// A one-pixel pen's pattern: run lengths, "on" first, alternating.
struct Dashes {
  std::array<int, 6> runs{};
  int count = 0;
  int period = 0;
};

std::optional<Dashes> DashesOf(int style) {
  switch (style) {
    case PS_DASH:
      return Dashes{{18, 6}, 2, 24};
    case PS_DOT:
      return Dashes{{3, 3}, 2, 6};
    case PS_DASHDOT:
      return Dashes{{9, 6, 3, 6}, 4, 24};
    case PS_DASHDOTDOT:
      return Dashes{{9, 3, 3, 3, 3, 3}, 6, 24};
    default:
      return std::nullopt;
  }
}

// One side of the outline's path: `length` pixels from (x, y) in steps of
// (dx, dy); its first pixel is pixel `start` of the whole path.
struct Edge {
  std::int64_t x = 0;
  std::int64_t y = 0;
  int dx = 0;
  int dy = 0;
  std::int64_t length = 0;
  std::int64_t start = 0;
};

// Clockwise from the top-left pixel, each pixel once: a box one pixel wide or
// high has no bottom row or left column of its own.
std::array<Edge, 4> PathOf(const DeviceBox& box) {
  const std::int64_t w = box.right - box.left;
  const std::int64_t h = box.bottom - box.top;
  const std::int64_t bottom_length = h >= 2 ? w - 1 : 0;
  const std::int64_t left_length = w >= 2 && h >= 2 ? h - 2 : 0;
  return {{
      {box.left, box.top, 1, 0, w, 0},
      {box.right - 1, box.top + 1, 0, 1, h - 1, w},
      {box.right - 2, box.bottom - 1, -1, 0, bottom_length, w + h - 1},
      {box.left, box.bottom - 2, 0, -1, left_length, w + h - 1 + bottom_length},
  }};
}

struct Range {
  std::int64_t first = 0;
  std::int64_t end = 0;
};

// The steps i for which origin + step x i lies in [low, high).
Range StepsWithin(std::int64_t origin, int step, std::int64_t low, std::int64_t high,
                  std::int64_t length) {
  Range range{0, length};
  if (step == 0) {
    if (origin < low || origin >= high) range.end = 0;
  } else if (step > 0) {
    range = {std::max<std::int64_t>(0, low - origin), std::min(length, high - origin)};
  } else {
    range = {std::max<std::int64_t>(0, origin - high + 1), std::min(length, origin - low + 1)};
  }
  return range;
}

Range ClippedSteps(const Edge& edge, const DeviceBox& clip) {
  const Range across = StepsWithin(edge.x, edge.dx, clip.left, clip.right, edge.length);
  const Range down = StepsWithin(edge.y, edge.dy, clip.top, clip.bottom, edge.length);
  return {std::max(across.first, down.first), std::min(across.end, down.end)};
}

// Pixels [first, first + count) of `edge` as a box.
DeviceBox Stretch(const Edge& edge, std::int64_t first, std::int64_t count) {
  const std::int64_t x0 = edge.x + edge.dx * first;
  const std::int64_t y0 = edge.y + edge.dy * first;
  const std::int64_t x1 = x0 + edge.dx * (count - 1);
  const std::int64_t y1 = y0 + edge.dy * (count - 1);
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1};
}

// Only the clipped part is walked; the pattern's phase there follows from
// the pixel's place on the path.
void DrawDashedEdge(const Painter& painter, const Edge& edge, const Dashes& dashes,
                    const Stroke& stroke) {
  const Range steps = ClippedSteps(edge, painter.Clip());
  if (steps.first >= steps.end) return;
  std::int64_t phase = (edge.start + steps.first) % dashes.period;
  int run = 0;
  while (phase >= dashes.runs[run]) phase -= dashes.runs[run++];
  for (std::int64_t i = steps.first; i < steps.end;) {
    const std::int64_t count = std::min(dashes.runs[run] - phase, steps.end - i);
    const bool on = run % 2 == 0;
    if (on || stroke.gap) painter.Fill(Stretch(edge, i, count), on ? stroke.color : *stroke.gap);
    i += count;
    phase = 0;
    run = (run + 1) % dashes.count;
  }
}

void DrawBand(const Painter& painter, const DeviceBox& box, std::int64_t width, Pixel color) {
  for (const DeviceBox& part : BandOf(box, width)) painter.Fill(part, color);
}

}  // namespace

// [L - a, R + a) x [T - a, B + a) less [L + 1 + b, R - 1 - b) x
// [T + 1 + b, B - 1 - b), with a + b = width - 1 and the odd pixel inside.
std::array<DeviceBox, 4> BandOf(const DeviceBox& box, std::int64_t width) {
  const std::int64_t a = (width - 1) / 2;
  const std::int64_t b = width - 1 - a;
  const DeviceBox outer{box.left - a, box.top - a, box.right + a, box.bottom + a};
  const DeviceBox inner{box.left + 1 + b, box.top + 1 + b, box.right - 1 - b, box.bottom - 1 - b};
  if (inner.Empty()) return {outer};
  return {{{outer.left, outer.top, outer.right, inner.top},
           {outer.left, inner.bottom, outer.right, outer.bottom},
           {outer.left, inner.top, inner.left, inner.bottom},
           {inner.right, inner.top, outer.right, inner.bottom}}};
}

void DrawOutline(const Painter& painter, const DeviceBox& box, const Stroke& stroke) {
  if (stroke.style == PS_NULL) return;
  const auto dashes = DashesOf(stroke.style);
  if (!dashes || stroke.width > 1) {
    DrawBand(painter, box, stroke.width, stroke.color);
    return;
  }
  for (const Edge& edge : PathOf(box)) DrawDashedEdge(painter, edge, *dashes, stroke);
}

}  // namespace draw
