#include "desktop.h"

ATOM RegisterClass(const WNDCLASS* wndClass) {
  if (!wndClass || !wndClass->lpszClassName || !wndClass->lpfnWndProc) return 0;
  auto& classes = user::TheDesktop().classes;
  const auto [it, added] = classes.try_emplace(
      wndClass->lpszClassName, user::WindowClass{wndClass->style, wndClass->lpfnWndProc,
                                                 wndClass->hCursor, wndClass->hbrBackground});
  if (!added) return 0;
  return static_cast<ATOM>(classes.size());
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
  if (!className) return FALSE;
  return user::TheDesktop().classes.erase(className) ? TRUE : FALSE;
}

HCURSOR LoadCursor(HINSTANCE, int cursor) {
  // The display shows its own arrow; only the arrow is known.
  return cursor == IDC_ARROW ? HCURSOR{1} : HCURSOR{};
}
