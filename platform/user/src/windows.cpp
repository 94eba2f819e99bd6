#include <algorithm>
#include <cstring>

#include "desktop.h"
#include "gdi/gdi.h"
#include "geometry.h"
#include "names.h"
#include "trace/trace.h"

namespace user {
namespace {

constexpr int kLargestClient = 16384;

int ClientExtent(int asked, int fallback) {
  if (asked == CW_USEDEFAULT) return fallback;
  return std::clamp(asked, 1, kLargestClient);
}

display::Size ClientSize(int width, int height) {
  const display::Size fallback = TheDesktop().defaultClient;
  // A default width means a default size: the height is not looked at.
  if (width == CW_USEDEFAULT) return fallback;
  return {ClientExtent(width, fallback.width), ClientExtent(height, fallback.height)};
}

display::ShowState ScreenState(int command) {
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
  Desktop& desktop = TheDesktop();
  if (!desktop.display || !className) return {};
  const auto cls = desktop.classes.find(className);
  if (cls == desktop.classes.end()) return {};

  auto record = std::make_unique<WindowRecord>();
  WindowRecord& window = *record;
  window.handle = HWND{++desktop.lastWindow};
  window.className = className;
  window.caption = windowName ? windowName : "";
  window.style = style;
  window.cls = cls->second;
  const display::Size client = ClientSize(width, height);
  window.screen = desktop.display->CreateWindow({window.caption, client});
  desktop.windows.emplace(window.handle.value, std::move(record));

  CREATESTRUCT create{param,     parent, style, exStyle,      windowName,
                      className, x,      y,     client.width, client.height};
  const auto lparam = reinterpret_cast<LPARAM>(&create);
  const HWND hwnd = window.handle;
  if (!SendMessage(hwnd, WM_NCCREATE, 0, lparam) || SendMessage(hwnd, WM_CREATE, 0, lparam) == -1) {
    if (WindowRecord* left = Find(hwnd)) Destroy(*left);
    return {};
  }
  return hwnd;
}

}  // namespace

WindowRecord* Find(HWND hwnd) {
  auto& windows = TheDesktop().windows;
  const auto it = windows.find(hwnd.value);
  return it == windows.end() ? nullptr : it->second.get();
}

WindowRecord* FindScreen(const display::Window& screen) {
  for (auto& [id, window] : TheDesktop().windows) {
    if (window->screen.get() == &screen) return window.get();
  }
  return nullptr;
}

void Destroy(WindowRecord& window) {
  if (window.destroying) return;
  window.destroying = true;
  const HWND hwnd = window.handle;
  if (!window.screenGone && window.visible) window.screen->Hide();
  window.visible = false;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  auto& desktop = TheDesktop();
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

BOOL DestroyWindow(HWND hwnd) {
  trace::Call call("DestroyWindow", [&] { return user::Name(hwnd); });
  WindowRecord* window = Find(hwnd);
  if (window && !window->destroying) user::Destroy(*window);
  return call.Returns(window ? TRUE : FALSE, [](BOOL ok) { return trace::Int(ok); });
}

BOOL IsWindow(HWND hwnd) {
  return Find(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  return window && window->visible ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  const bool iconic = window && window->visible &&
                      user::ScreenState(window->showState) == display::ShowState::kMinimized;
  return iconic ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  const bool zoomed = window && window->visible &&
                      user::ScreenState(window->showState) == display::ShowState::kMaximized;
  return zoomed ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int command) {
  trace::Call call("ShowWindow",
                   [&] { return trace::List(user::Name(hwnd), user::ShowCommandName(command)); });
  WindowRecord* window = Find(hwnd);
  const BOOL wasVisible = window && window->visible ? TRUE : FALSE;
  if (window && !window->screenGone && user::KnownShowCommand(command)) {
    if (command == SW_HIDE) {
      if (window->visible) window->screen->Hide();
      window->visible = false;
    } else {
      window->screen->Show(user::ScreenState(command));
      if (!window->visible) InvalidateRect(hwnd, nullptr, TRUE);
      window->visible = true;
      window->showState = command;
    }
  }
  return call.Returns(wasVisible, [](BOOL was) { return trace::Int(was); });
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  const WindowRecord* window = Find(hwnd);
  if (!window || !rect || window->screenGone) return FALSE;
  *rect = user::ToRECT(user::Whole(window->screen->ClientSize()));
  return TRUE;
}

int GetWindowText(HWND hwnd, char* text, int capacity) {
  const WindowRecord* window = Find(hwnd);
  if (!window || !text || capacity <= 0) return 0;
  const auto length = std::min<std::size_t>(window->caption.size(), capacity - 1);
  std::memcpy(text, window->caption.data(), length);
  text[length] = '\0';
  return static_cast<int>(length);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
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
    case WM_ERASEBKGND: {
      const WindowRecord* window = Find(hwnd);
      if (!window || !window->cls.background) return 0;
      RECT area{};
      GetClientRect(hwnd, &area);
      const HDC dc{static_cast<std::uint64_t>(wParam)};
      return FillRect(dc, &area, window->cls.background) ? 1 : 0;
    }
    default:
      return 0;
  }
}
