/*
 * Feeds the program's message loop from what the display reports and what the program posts.
 * GetMessage and PeekMessage first run Pump, which lets the display call Translator and then
 * destroys windows the display has lost; Take then picks a posted message, a pending quit or a
 * paint made on the spot, in that order. They share the current Desktop's posted list, quit flag
 * and window map. SendMessage goes past the queue and calls the window procedure at once, and
 * DispatchMessage hands on to it.
 */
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
  void Exposed(display::Window& onDisplay, const display::Rect& area) override {
    if (WindowRecord* window = FindByDisplayWindow(onDisplay)) {
      const RECT rect = ToRECT(area);
      InvalidateRect(window->handle, &rect, TRUE);
    }
  }

  void Resized(display::Window& onDisplay, display::Size client) override {
    WindowRecord* window = FindByDisplayWindow(onDisplay);
    if (!window) return;
    InvalidateRect(window->handle, nullptr, TRUE);
    // Width goes in the low 16 bits and height in the next 16, so 640 by 480 becomes 0x01E00280.
    const auto size =
        static_cast<LPARAM>((client.width & 0xFFFF) | ((client.height & 0xFFFF) << 16));
    PostMessage(window->handle, WM_SIZE, SIZE_RESTORED, size);
  }

  void Shown(display::Window& onDisplay) override {
    if (WindowRecord* window = FindByDisplayWindow(onDisplay)) {
      CurrentDesktop()->screenshot.Shown(window->handle, onDisplay, !window->update.Empty());
    }
  }

  void CloseRequested(display::Window& onDisplay) override {
    if (WindowRecord* window = FindByDisplayWindow(onDisplay)) {
      PostMessage(window->handle, WM_CLOSE, 0, 0);
    }
  }

  // Only marks and notes the window: destroying it calls its procedure, which must wait until
  // Dispatch has returned. Pump does it then, and displayGone keeps Destroy from hiding a window
  // the display no longer has.
  void Destroyed(display::Window& onDisplay) override {
    if (WindowRecord* window = FindByDisplayWindow(onDisplay)) {
      window->displayGone = true;
      CurrentDesktop()->destroyedOutside.push_back(window->handle);
    }
  }
};

// The display will never report anything again and the queue is empty: the
// program has nothing more to do, so its windows are closed as a user would
// close them. Asked once; a run whose windows stay open then ends in an
// error rather than in a wait that never ends.
void NothingLeftToDo(Desktop& desktop) {
  if (desktop.windows.empty() || desktop.closeRequested) {
    throw display::Error("nothing left to wait for: the display reports nothing more");
  }
  desktop.closeRequested = true;
  for (const auto& [id, window] : desktop.windows) PostMessage(window->handle, WM_CLOSE, 0, 0);
}

void Pump(Desktop& desktop, bool wait) {
  desktop.screenshot.ThrowIfFailed();
  Translator translator;
  const bool delivered = desktop.display->Dispatch(translator, wait);
  std::vector<HWND> gone;
  // Swapped out first because Destroy runs window procedures, and one that calls PeekMessage comes
  // back into Pump and may add to the list. Handles are looked up again, as such a procedure may
  // already have destroyed a later window.
  gone.swap(desktop.destroyedOutside);
  for (const HWND hwnd : gone) {
    if (WindowRecord* window = Find(hwnd)) Destroy(*window);
  }
  if (wait && !delivered) NothingLeftToDo(desktop);
}

bool Matches(const MSG& msg, HWND hwnd, UINT first, UINT last) {
  if (hwnd && msg.hwnd != hwnd) return false;
  return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

bool TakePosted(Desktop& desktop, MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
  auto& posted = desktop.posted;
  const auto it = std::find_if(posted.begin(), posted.end(),
                               [&](const MSG& m) { return Matches(m, hwnd, first, last); });
  if (it == posted.end()) return false;
  *msg = *it;
  if (remove) posted.erase(it);
  return true;
}

// The quit is a flag, not a queue entry, so matching posted messages go out before it, and two
// PostQuitMessage calls before it is taken give one WM_QUIT with the later code. The window and
// range filters do not apply to it.
bool TakeQuit(Desktop& desktop, MSG* msg, bool remove) {
  if (!desktop.quit) return false;
  *msg = MSG{{}, WM_QUIT, static_cast<WPARAM>(desktop.quitCode), 0};
  if (remove) desktop.quit = false;
  return true;
}

// A WM_PAINT is made, never posted: one per window with something invalid,
// only when nothing else is waiting.
bool TakePaint(const Desktop& desktop, MSG* msg, HWND hwnd) {
  for (const auto& [id, window] : desktop.windows) {
    if (hwnd && window->handle != hwnd) continue;
    // The update area is left as it is, so the same WM_PAINT is made again until painting or
    // validation empties it, even when the caller asked for removal.
    if (window->visible && !window->destroying && !window->update.Empty()) {
      *msg = MSG{window->handle, WM_PAINT, 0, 0};
      return true;
    }
  }
  return false;
}

bool Take(Desktop& desktop, MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
  if (TakePosted(desktop, msg, hwnd, first, last, remove)) return true;
  if (TakeQuit(desktop, msg, remove)) return true;
  const bool paintWanted = (first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last);
  return paintWanted && TakePaint(desktop, msg, hwnd);
}

}  // namespace
}  // namespace user

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  user::Desktop* desktop = user::CurrentDesktop();
  if (!msg || !desktop) return -1;
  // Gives the display a turn even when messages are already posted; only a take that finds nothing
  // leads to a waiting Pump.
  user::Pump(*desktop, false);
  while (!user::Take(*desktop, msg, hwnd, first, last, true)) user::Pump(*desktop, true);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  user::Desktop* desktop = user::CurrentDesktop();
  if (!msg || !desktop) return FALSE;
  user::Pump(*desktop, false);
  return user::Take(*desktop, msg, hwnd, first, last, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// A null hwnd is accepted and queued, but only a caller without a window filter will take that
// message.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  user::Desktop* desktop = user::CurrentDesktop();
  if (!desktop || (hwnd && !user::Find(hwnd))) return FALSE;
  desktop->posted.push_back(MSG{hwnd, message, wParam, lParam});
  return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const user::WindowRecord* window = user::Find(hwnd);
  if (!window) return 0;
  // The procedure may destroy this window, so `window` must not be used after the call.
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
  if (user::Desktop* desktop = user::CurrentDesktop()) {
    desktop->quit = true;
    desktop->quitCode = exitCode;
  }
}
