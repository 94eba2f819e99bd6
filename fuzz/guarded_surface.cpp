#include "guarded_surface.h"

namespace fuzz {
namespace {

// Drawing writes 0x00RRGGBB: a cell whose top byte is this was never drawn.
constexpr std::uint32_t kUndrawn = 0xA5000000;

std::string Where(std::int64_t x, std::int64_t y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

GuardedSurface::GuardedSurface() : cells_(static_cast<std::size_t>(kStride * kRows)) {
  // Every cell different, so that a copy from the wrong place shows too.
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    cells_[i] = kUndrawn | ((static_cast<std::uint32_t>(i) * 2654435761u) >> 8);
  }
  initial_ = cells_;
}

display::Surface GuardedSurface::View() {
  return {cells_.data() + kGuard * kStride + kGuard, kWidth, kHeight, kStride};
}

std::string GuardedSurface::StrayChange(const std::vector<std::uint32_t>& before,
                                        const Box& allowed) const {
  if (cells_ == before) return {};
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (cells_[i] == before[i]) continue;
    const auto index = static_cast<std::ptrdiff_t>(i);
    const std::int64_t x = index % kStride - kGuard;
    const std::int64_t y = index / kStride - kGuard;
    if (!Bounds().Contains(x, y)) return "wrote outside the surface at " + Where(x, y);
    if (!allowed.Contains(x, y)) return "wrote outside the clip and the figure at " + Where(x, y);
    if (cells_[i] >> 24 != 0) return "wrote bits above the colour at " + Where(x, y);
  }
  return {};
}

}  // namespace fuzz
