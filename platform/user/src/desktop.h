#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
#include "user/user.h"

// The window system's state for one run: the handle tables, the queue and
// the display they live on.
namespace user {

struct WindowClass {
  UINT style = 0;
  WNDPROC proc = nullptr;
  HCURSOR cursor;
  HBRUSH background;
};

struct WindowRecord {
  HWND handle;
  std::string className;
  std::string caption;
  DWORD style = 0;
  WindowClass cls;
  std::unique_ptr<display::Window> screen;
  bool screenGone = false;  // destroyed by another party
  bool visible = false;
  int showState = SW_HIDE;
  display::Rect update;  // bounding box of what is invalid
  bool erase = false;
  bool destroying = false;
};

struct Desktop {
  display::Display* display = nullptr;
  display::Size defaultClient;
  std::map<std::string, WindowClass> classes;
  std::map<std::uint32_t, std::unique_ptr<WindowRecord>> windows;
  std::uint32_t lastWindow = 0;  // handles are never handed out twice
  std::deque<MSG> posted;
  bool quit = false;
  int quitCode = 0;
  std::vector<HWND> destroyedOutside;
};

Desktop& TheDesktop();

// The record behind `hwnd`, or null when it is not a live window.
WindowRecord* Find(HWND hwnd);
WindowRecord* FindScreen(const display::Window& screen);

// Destroys a window in the platform's order: WM_DESTROY, then WM_NCDESTROY,
// then its record and its display window.
void Destroy(WindowRecord& window);

}  // namespace user
