#include <algorithm>

#include "desktop.h"
#include "geometry.h"
#include "trace/trace.h"

namespace user {
namespace {

// Turns what the display reports into invalidations and posted messages;
// nothing here calls a window procedure, so the display is never re-entered.
class Translator final : public display::EventSink {
 public:
  void Exposed(display::Window& screen, const display::Rect& area) override {
    if (WindowRecord* window = FindScreen(screen)) {
      const RECT rect = ToRECT(area);
      InvalidateRect(window->handle, &rect, TRUE);
    }
  }

  void Resized(display::Window& screen, display::Size client) override {
    WindowRecord* window = FindScreen(screen);
    if (!window) return;
    InvalidateRect(window->handle, nullptr, TRUE);
    const auto size =
        static_cast<LPARAM>((client.width & 0xFFFF) | ((client.height & 0xFFFF) << 16));
    PostMessage(window->handle, WM_SIZE, SIZE_RESTORED, size);
  }

  void CloseRequested(display::Window& screen) override {
    if (WindowRecord* window = FindScreen(screen)) PostMessage(window->handle, WM_CLOSE, 0, 0);
  }

  void Destroyed(display::Window& screen) override {
    if (WindowRecord* window = FindScreen(screen)) {
      window->screenGone = true;
      TheDesktop().destroyedOutside.push_back(window->handle);
    }
  }
};

void Pump(bool wait) {
  Desktop& desktop = TheDesktop();
  if (!desktop.display) return;
  Translator translator;
  desktop.display->Dispatch(translator, wait);
  std::vector<HWND> gone;
  gone.swap(desktop.destroyedOutside);
  for (const HWND hwnd : gone) {
    if (WindowRecord* window = Find(hwnd)) Destroy(*window);
  }
}

bool Matches(const MSG& msg, HWND hwnd, UINT first, UINT last) {
  if (hwnd && msg.hwnd != hwnd) return false;
  return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

bool TakePosted(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
  auto& posted = TheDesktop().posted;
  const auto it = std::find_if(posted.begin(), posted.end(),
                               [&](const MSG& m) { return Matches(m, hwnd, first, last); });
  if (it == posted.end()) return false;
  *msg = *it;
  if (remove) posted.erase(it);
  return true;
}

bool TakeQuit(MSG* msg, bool remove) {
  Desktop& desktop = TheDesktop();
  if (!desktop.quit) return false;
  *msg = MSG{{}, WM_QUIT, static_cast<WPARAM>(desktop.quitCode), 0};
  if (remove) desktop.quit = false;
  return true;
}

// A WM_PAINT is made, never posted: one per window with something invalid,
// only when nothing else is waiting.
bool TakePaint(MSG* msg, HWND hwnd) {
  for (const auto& [id, window] : TheDesktop().windows) {
    if (hwnd && window->handle != hwnd) continue;
    if (window->visible && !window->destroying && !IsEmpty(window->update)) {
      *msg = MSG{window->handle, WM_PAINT, 0, 0};
      return true;
    }
  }
  return false;
}

bool Take(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
  if (TakePosted(msg, hwnd, first, last, remove)) return true;
  if (TakeQuit(msg, remove)) return true;
  const bool paintWanted = (first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last);
  return paintWanted && TakePaint(msg, hwnd);
}

}  // namespace
}  // namespace user

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  if (!msg) return -1;
  user::Pump(false);
  while (!user::Take(msg, hwnd, first, last, true)) user::Pump(true);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  user::Pump(false);
  return user::Take(msg, hwnd, first, last, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !user::Find(hwnd)) return FALSE;
  user::TheDesktop().posted.push_back(MSG{hwnd, message, wParam, lParam});
  return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const user::WindowRecord* window = user::Find(hwnd);
  if (!window) return 0;
  return window->cls.proc(hwnd, message, wParam, lParam);
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG*) {
  return FALSE;
}

void PostQuitMessage(int exitCode) {
  trace::Call call("PostQuitMessage", [&] { return trace::Int(exitCode); });
  user::Desktop& desktop = user::TheDesktop();
  desktop.quit = true;
  desktop.quitCode = exitCode;
}
