#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
#include "draw/session.h"
#include "screenshot.h"
#include "trace/trace.h"
#include "user/session.h"
#include "user/user.h"

// The window system's state for one run: the handle tables, the queue and
// the display they live on.
namespace user {

struct WindowClass {
  WNDPROC proc = nullptr;
  HBRUSH background;
  HICON icon;
};

struct WindowRecord {
  HWND handle;
  WindowClass cls;
  std::unique_ptr<display::Window> onDisplay;
  bool displayGone = false;  // destroyed by another party
  bool visible = false;
  display::Rect update;  // bounding box of what is invalid
  bool erase = false;
  bool destroying = false;
};

struct Desktop {
  explicit Desktop(const SessionOptions& options);

  trace::Log log;
  draw::Session drawing;
  std::unique_ptr<display::Display> display;
  display::Size defaultClient;
  Screenshot screenshot;
  std::map<std::string, WindowClass> classes;
  std::map<std::uint32_t, std::unique_ptr<WindowRecord>> windows;
  std::uint32_t lastWindow = 0;  // handles are never handed out twice
  std::deque<MSG> posted;
  bool quit = false;
  int quitCode = 0;
  std::vector<HWND> destroyedOutside;
  bool closeRequested = false;  // the windows were asked once to close
};

// The current session's; null outside every session.
Desktop* CurrentDesktop();

// The record behind `hwnd`, or null when it is not a live window.
WindowRecord* Find(HWND hwnd);
WindowRecord* FindByDisplayWindow(const display::Window& window);

// Destroys a window in the platform's order: WM_DESTROY, then WM_NCDESTROY,
// then its record and its display window.
void Destroy(WindowRecord& window);

}  // namespace user
