/*
 * Registers window classes by name in the current run's desktop and looks them up again, and hands
 * out the few cursors and icons known by number. Without a current desktop, registering returns 0
 * and a lookup FALSE.
 */
#include "desktop.h"
#include "stock_icons.h"

ATOM RegisterClass(const WNDCLASS* wndClass) {
  user::Desktop* desktop = user::CurrentDesktop();
  if (!desktop || !wndClass || !wndClass->lpszClassName || !wndClass->lpfnWndProc) return 0;
  // try_emplace leaves an existing entry alone, so registering a name twice returns 0 and the
  // first class stays in force.
  const auto [it, added] = desktop->classes.try_emplace(
      wndClass->lpszClassName,
      user::WindowClass{wndClass->lpfnWndProc, wndClass->hbrBackground, wndClass->hIcon});
  if (!added) return 0;
  // The atom is the count after insertion: 1 for the first class, 2 for the second.
  return static_cast<ATOM>(desktop->classes.size());
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* wndClass) {
  const user::Desktop* desktop = user::CurrentDesktop();
  if (!desktop || !className || !wndClass) return FALSE;
  const auto found = desktop->classes.find(className);
  if (found == desktop->classes.end()) return FALSE;
  *wndClass = WNDCLASS{};
  wndClass->lpfnWndProc = found->second.proc;
  wndClass->hbrBackground = found->second.background;
  wndClass->hIcon = found->second.icon;
  // Points at the map's own key, which stays put while other classes are added, so it lives as
  // long as the entry.
  wndClass->lpszClassName = found->first.c_str();
  return TRUE;
}

HCURSOR LoadCursor(HINSTANCE, int cursor) {
  // The display shows its own arrow; only the arrow is known.
  return cursor == IDC_ARROW ? HCURSOR{1} : HCURSOR{};
}

HICON LoadIcon(HINSTANCE, int icon) {
  return icon == IDI_APPLICATION ? user::kApplicationIcon : HICON{};
}
