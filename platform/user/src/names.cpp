/*
 * Turns the window system's handles and arguments into trace text. Values with a published name
 * show by that name and others as numbers, so an unexpected argument still appears in full.
 */
#include "names.h"

#include <array>
#include <cstdio>
#include <utility>

#include "draw/surface_dc.h"
#include "trace/trace.h"

namespace user {

std::string Name(HWND hwnd) {
  return hwnd ? "hwnd " + std::to_string(hwnd.value) : "NULL";
}

std::string Name(HDC hdc) {
  return draw::TraceName(hdc);
}

std::string ShowCommandName(int command) {
  static constexpr std::array<std::pair<int, const char*>, 8> kNames{{
      {SW_HIDE, "SW_HIDE"},
      {SW_SHOWNORMAL, "SW_SHOWNORMAL"},
      {SW_SHOWMINIMIZED, "SW_SHOWMINIMIZED"},
      {SW_SHOWMAXIMIZED, "SW_SHOWMAXIMIZED"},
      {SW_SHOW, "SW_SHOW"},
      {SW_MINIMIZE, "SW_MINIMIZE"},
      {SW_RESTORE, "SW_RESTORE"},
      {SW_SHOWDEFAULT, "SW_SHOWDEFAULT"},
  }};
  for (const auto& [value, name] : kNames) {
    if (value == command) return name;
  }
  // A command outside the table shows as its number, so 4 gives "4".
  return std::to_string(command);
}

std::string StyleName(DWORD style) {
  // Only the exact combination gets the name. Without WS_MAXIMIZEBOX, for example, the style shows
  // as 0x00CE0000.
  if (style == WS_OVERLAPPEDWINDOW) return "WS_OVERLAPPEDWINDOW";
  // The text takes 10 characters and a terminator, which fits in 16.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(style));
  return text;
}

std::string Coordinate(int value) {
  return value == CW_USEDEFAULT ? "CW_USEDEFAULT" : std::to_string(value);
}

std::string Box(const display::Rect& r) {
  return trace::Box(r.left, r.top, r.right, r.bottom);
}

}  // namespace user
