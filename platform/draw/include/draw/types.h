#pragma once

#include <cstdint>

// The drawing system's published basic types.

using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using COLORREF = DWORD;  // 0x00BBGGRR

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) {
  return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(COLORREF c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c) {
  return static_cast<int>((c >> 16) & 0xFF);
}

struct POINT {
  LONG x = 0;
  LONG y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
  friend bool operator==(const SIZE&, const SIZE&) = default;
};

struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

namespace draw {

// A handle's number: as wide as a pointer, as a message's parameters are, so
// that a handle passes through one on every target. On a 64-bit target a run
// never uses them up.
using HandleValue = std::uintptr_t;

}  // namespace draw

// Typed handles. A handle is an opaque number that the handle table hands
// out once per run; 0 is NULL. Pens and brushes convert to the generic
// object handle; the way back is explicit.
struct HGDIOBJ {
  draw::HandleValue value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(HGDIOBJ, HGDIOBJ) = default;
};

template <class Tag>
struct ObjectHandle {
  draw::HandleValue value = 0;

  constexpr ObjectHandle() = default;
  constexpr explicit ObjectHandle(HGDIOBJ object) : value(object.value) {}
  constexpr operator HGDIOBJ() const { return HGDIOBJ{value}; }
  explicit operator bool() const { return value != 0; }
  friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

using HPEN = ObjectHandle<struct PenTag>;
using HBRUSH = ObjectHandle<struct BrushTag>;

struct HDC {
  draw::HandleValue value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(HDC, HDC) = default;
};
