#pragma once

#include <cstdint>
#include <limits>

#include "draw/types.h"

// What a handle's number says: its kind in the top bits and, below them, its
// serial within the kind. The trace shows that serial ("hpen 3"), and since
// serials only grow, no handle comes back once it is gone.
namespace draw {

enum class HandleKind : HandleValue { kNone = 0, kPen = 1, kBrush = 2, kDc = 3, kStock = 15 };

inline constexpr int kKindShift = std::numeric_limits<HandleValue>::digits - 4;
inline constexpr HandleValue kSerialMask = (HandleValue{1} << kKindShift) - 1;
inline constexpr HandleValue kLastSerial = kSerialMask;

constexpr HandleValue MakeHandle(HandleKind kind, HandleValue serial) {
  return static_cast<HandleValue>(kind) << kKindShift | (serial & kSerialMask);
}
constexpr HandleKind KindOf(HandleValue handle) {
  return static_cast<HandleKind>(handle >> kKindShift);
}
constexpr HandleValue SerialOf(HandleValue handle) {
  return handle & kSerialMask;
}

// A stock object's serial is its GetStockObject id.
constexpr HGDIOBJ StockHandle(int id) {
  return HGDIOBJ{MakeHandle(HandleKind::kStock, static_cast<HandleValue>(id))};
}

}  // namespace draw
