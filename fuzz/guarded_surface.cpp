#include "guarded_surface.h"

#include <algorithm>

namespace fuzz {
namespace {

using Cells = std::vector<std::uint32_t>;

// Drawing writes 0x00RRGGBB: a cell whose top byte is this was never drawn.
constexpr std::uint32_t kUndrawn = 0xA5000000;

// Every cell different, so that a copy from the wrong place shows too.
const Cells& Pattern() {
  static const Cells pattern = [] {
    Cells cells(static_cast<std::size_t>(GuardedSurface::kStride * GuardedSurface::kRows));
    for (std::size_t i = 0; i < cells.size(); ++i) {
      cells[i] = kUndrawn | ((static_cast<std::uint32_t>(i) * 2654435761u) >> 8);
    }
    return cells;
  }();
  return pattern;
}

std::string Where(std::int64_t x, std::int64_t y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::string Stray(std::int64_t x, std::int64_t y) {
  if (!GuardedSurface::Bounds().Contains(x, y))
    return "wrote outside the surface at " + Where(x, y);
  return "wrote outside the clip and the figure at " + Where(x, y);
}

// Row by row: the cells of a row outside `allowed` must be as they were;
// those inside may hold only colours.
std::string Compare(const Cells& now, const Cells& before, const Box& allowed) {
  constexpr std::int64_t kGuard = GuardedSurface::kGuard;
  for (std::int64_t row = 0; row < GuardedSurface::kRows; ++row) {
    const std::int64_t y = row - kGuard;
    const auto first = static_cast<std::ptrdiff_t>(row * GuardedSurface::kStride);
    const std::uint32_t* a = now.data() + first;
    const std::uint32_t* b = before.data() + first;
    std::int64_t from = 0;
    std::int64_t to = 0;
    if (y >= allowed.top && y < allowed.bottom) {
      from = std::clamp<std::int64_t>(allowed.left, 0, GuardedSurface::kWidth) + kGuard;
      to = std::clamp<std::int64_t>(allowed.right, 0, GuardedSurface::kWidth) + kGuard;
      to = std::max(from, to);
    }
    for (std::int64_t column = 0; column < GuardedSurface::kStride; ++column) {
      if (a[column] == b[column]) continue;
      if (column < from || column >= to) return Stray(column - kGuard, y);
      if (a[column] >> 24 != 0)
        return "wrote bits above the colour at " + Where(column - kGuard, y);
    }
  }
  return {};
}

}  // namespace

GuardedSurface::GuardedSurface() : cells_(Pattern()), seen_(cells_) {}

display::Surface GuardedSurface::View() {
  return {cells_.data() + kGuard * kStride + kGuard, kWidth, kHeight, kStride};
}

std::string GuardedSurface::StrayChanges(const Box& allowed) {
  if (cells_ == seen_) return {};
  std::string stray = Compare(cells_, seen_, allowed);
  std::ranges::copy(cells_, seen_.begin());
  return stray;
}

std::string GuardedSurface::StrayChangesSinceStart(const Box& allowed) const {
  return cells_ == Pattern() ? std::string() : Compare(cells_, Pattern(), allowed);
}

}  // namespace fuzz
