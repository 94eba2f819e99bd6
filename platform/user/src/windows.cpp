/*
 * Keeps the window records of the current Desktop and carries a window from creation through
 * showing to destruction. Create files the record first and then sends WM_NCCREATE and WM_CREATE,
 * so the procedure can already use its handle; Find leads from handle to record. Destroy sends the
 * last messages while the record still exists and erases it afterwards. DefWindowProc gives the
 * answers that let creation succeed, turns WM_CLOSE into destruction and settles paints the
 * program leaves alone.
 */
#include <algorithm>

#include "desktop.h"
#include "display/metrics.h"
#include "draw/draw.h"
#include "geometry.h"
#include "names.h"
#include "stock_icons.h"
#include "trace/trace.h"

namespace user {
namespace {

// Lifts zero and negative sizes to 1 and cuts large ones to kLargestClient, so asking for 0 gives
// 1. CW_USEDEFAULT is tested first, since as a plain number it would be clamped too.
int ClientExtent(int asked, int fallback) {
  if (asked == CW_USEDEFAULT) return fallback;
  return std::clamp(asked, 1, display::kLargestClient);
}

display::Size ClientSize(const Desktop& desktop, int width, int height) {
  const display::Size fallback = desktop.defaultClient;
  // A default width means a default size: the height is not looked at.
  if (width == CW_USEDEFAULT) return fallback;
  return {ClientExtent(width, fallback.width), ClientExtent(height, fallback.height)};
}

display::ShowState DisplayState(int command) {
  switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      return display::ShowState::kMinimized;
    case SW_SHOWMAXIMIZED:
      return display::ShowState::kMaximized;
    default:
      return display::ShowState::kNormal;
  }
}

// DisplayState turns any command it does not list into kNormal, so ShowWindow asks here first and
// leaves the window alone for an unknown one.
bool KnownShowCommand(int command) {
  switch (command) {
    case SW_HIDE:
    case SW_SHOWNORMAL:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMAXIMIZED:
    case SW_SHOW:
    case SW_MINIMIZE:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      return true;
    default:
      return false;
  }
}

HWND Create(const char* className, const char* windowName, DWORD exStyle, DWORD style, int x, int y,
            int width, int height, HWND parent, void* param) {
  Desktop* desktop = CurrentDesktop();
  if (!desktop || !className) return {};
  const auto cls = desktop->classes.find(className);
  if (cls == desktop->classes.end()) return {};

  auto record = std::make_unique<WindowRecord>();
  WindowRecord& window = *record;
  window.handle = HWND{++desktop->lastWindow};
  window.cls = cls->second;
  const display::Size client = ClientSize(*desktop, width, height);
  window.onDisplay = desktop->display->CreateWindow(
      {windowName ? windowName : "", client, IconPictures(window.cls.icon)});
  desktop->windows.emplace(window.handle.value, std::move(record));
  desktop->screenshot.Made(window.handle);

  // Lives on the stack, so the pointer in lParam is good only while the two messages run. The size
  // is the client size settled on, not the one asked for.
  CREATESTRUCT create{param,     parent, style, exStyle,      windowName,
                      className, x,      y,     client.width, client.height};
  const auto lparam = reinterpret_cast<LPARAM>(&create);
  const HWND hwnd = window.handle;
  // WM_CREATE goes out only if WM_NCCREATE returned nonzero, and -1 from it also refuses the
  // window. The procedure may have destroyed the window already, so it is looked up again rather
  // than reached through `window`.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, lparam) || SendMessage(hwnd, WM_CREATE, 0, lparam) == -1) {
    if (WindowRecord* left = Find(hwnd)) Destroy(*left);
    return {};
  }
  return hwnd;
}

}  // namespace

WindowRecord* Find(HWND hwnd) {
  Desktop* desktop = CurrentDesktop();
  if (!desktop) return nullptr;
  const auto it = desktop->windows.find(hwnd.value);
  return it == desktop->windows.end() ? nullptr : it->second.get();
}

WindowRecord* FindByDisplayWindow(const display::Window& onDisplay) {
  Desktop* desktop = CurrentDesktop();
  if (!desktop) return nullptr;
  for (auto& [id, window] : desktop->windows) {
    if (window->onDisplay.get() == &onDisplay) return window.get();
  }
  return nullptr;
}

// Erasing the record ends the life of `window`, so the handle is copied beforehand and callers
// must not use the reference afterwards. The destroying flag stops a DestroyWindow call made
// inside WM_DESTROY from starting over.
void Destroy(WindowRecord& window) {
  if (window.destroying) return;
  window.destroying = true;
  const HWND hwnd = window.handle;
  if (!window.displayGone && window.visible) window.onDisplay->Hide();
  window.visible = false;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  Desktop& desktop = *CurrentDesktop();
  desktop.screenshot.Gone(hwnd);
  // Comes after both messages, so that anything their handlers post to this window is dropped as
  // well.
  std::erase_if(desktop.posted, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
  desktop.windows.erase(hwnd.value);
}

}  // namespace user

using user::Find;
using user::WindowRecord;

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu, HINSTANCE,
                    void* param) {
  trace::Call call("CreateWindowEx", [&] {
    return trace::List(trace::Int(exStyle), trace::Quoted(className), trace::Quoted(windowName),
                       user::StyleName(style), user::Coordinate(x), user::Coordinate(y),
                       user::Coordinate(width), user::Coordinate(height), user::Name(parent),
                       menu ? "hmenu " + std::to_string(menu.value) : std::string("NULL"));
  });
  const HWND hwnd =
      user::Create(className, windowName, exStyle, style, x, y, width, height, parent, param);
  return call.Returns(hwnd, [](HWND h) { return user::Name(h); });
}

// Returns TRUE also for a window already being destroyed, and FALSE only for an unknown handle.
BOOL DestroyWindow(HWND hwnd) {
  trace::Call call("DestroyWindow", [&] { return user::Name(hwnd); });
  WindowRecord* window = Find(hwnd);
  if (window && !window->destroying) user::Destroy(*window);
  return call.Returns(window ? TRUE : FALSE, [](BOOL ok) { return trace::Int(ok); });
}

BOOL IsWindow(HWND hwnd) {
  return Find(hwnd) ? TRUE : FALSE;
}

// Returns whether the window was visible before, not whether the command worked.
BOOL ShowWindow(HWND hwnd, int command) {
  trace::Call call("ShowWindow",
                   [&] { return trace::List(user::Name(hwnd), user::ShowCommandName(command)); });
  WindowRecord* window = Find(hwnd);
  const BOOL wasVisible = window && window->visible ? TRUE : FALSE;
  if (window && !window->displayGone && user::KnownShowCommand(command)) {
    if (command == SW_HIDE) {
      if (window->visible) window->onDisplay->Hide();
      window->visible = false;
    } else {
      const display::ShowState state = user::DisplayState(command);
      if (state == display::ShowState::kMinimized)
        user::CurrentDesktop()->screenshot.Minimized(hwnd);
      window->onDisplay->Show(state);
      // A window coming into view needs all of it painted; one already visible keeps just what it
      // had invalid.
      if (!window->visible) InvalidateRect(hwnd, nullptr, TRUE);
      window->visible = true;
    }
  }
  return call.Returns(wasVisible, [](BOOL was) { return trace::Int(was); });
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  const WindowRecord* window = Find(hwnd);
  if (!window || !rect || window->displayGone) return FALSE;
  *rect = user::ToRECT(display::Whole(window->onDisplay->ClientSize()));
  return TRUE;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    // Create gives up on a zero answer, so a program that passes this message on needs TRUE.
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (BeginPaint(hwnd, &paint)) {
        EndPaint(hwnd, &paint);
      } else {
        ValidateRect(hwnd, nullptr);  // no storm of repaints
      }
      return 0;
    }
    // wParam carries the device context to fill. A class without a background brush gets 0, which
    // means not erased.
    case WM_ERASEBKGND: {
      const WindowRecord* window = Find(hwnd);
      if (!window || !window->cls.background) return 0;
      RECT area{};
      GetClientRect(hwnd, &area);
      const HDC dc{static_cast<draw::HandleValue>(wParam)};
      return FillRect(dc, &area, window->cls.background) ? 1 : 0;
    }
    default:
      return 0;
  }
}
