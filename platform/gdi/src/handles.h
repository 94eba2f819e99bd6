#pragma once

#include <cstdint>

#include "gdi/types.h"

// What a handle's number says: its kind in the top bits and, below them, its
// serial within the kind. The trace shows that serial ("hpen 3"), and since
// serials only grow, no handle comes back once it is gone.
namespace gdi {

enum class HandleKind : std::uint64_t { kNone = 0, kPen = 1, kBrush = 2, kDc = 3, kStock = 15 };

inline constexpr int kKindShift = 60;
inline constexpr std::uint64_t kSerialMask = (std::uint64_t{1} << kKindShift) - 1;
inline constexpr std::uint64_t kLastSerial = kSerialMask;

constexpr std::uint64_t MakeHandle(HandleKind kind, std::uint64_t serial) {
  return static_cast<std::uint64_t>(kind) << kKindShift | (serial & kSerialMask);
}
constexpr HandleKind KindOf(std::uint64_t handle) {
  return static_cast<HandleKind>(handle >> kKindShift);
}
constexpr std::uint64_t SerialOf(std::uint64_t handle) {
  return handle & kSerialMask;
}

// A stock object's serial is its GetStockObject id.
constexpr HGDIOBJ StockHandle(int id) {
  return HGDIOBJ{MakeHandle(HandleKind::kStock, static_cast<std::uint64_t>(id))};
}

}  // namespace gdi
