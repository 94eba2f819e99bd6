#include "desktop.h"
#include "draw/draw.h"
#include "draw/surface_dc.h"
#include "geometry.h"
#include "names.h"
#include "trace/trace.h"

namespace user {
namespace {

display::Rect ClientArea(const WindowRecord& window) {
  return window.displayGone ? display::Rect{} : display::Whole(window.onDisplay->ClientSize());
}

// What is left of `region` once `done` is valid, as a bounding box: exact
// when `done` takes a whole band off one side, else the box stays whole.
display::Rect Subtract(const display::Rect& region, const display::Rect& done) {
  const display::Rect cut = display::Intersect(region, done);
  if (cut.Empty()) return region;
  display::Rect left = region;
  const bool fullWidth = cut.left == region.left && cut.right == region.right;
  const bool fullHeight = cut.top == region.top && cut.bottom == region.bottom;
  if (fullWidth && fullHeight) return {};
  if (fullWidth && cut.top == region.top) left.top = cut.bottom;
  if (fullWidth && cut.bottom == region.bottom) left.bottom = cut.top;
  if (fullHeight && cut.left == region.left) left.left = cut.right;
  if (fullHeight && cut.right == region.right) left.right = cut.left;
  return left;
}

// fErase tells the painter to erase; the trace tells whether the platform did.
std::string PaintResult(HDC dc, const PAINTSTRUCT* paint) {
  if (!dc || !paint) return "NULL";
  const bool erased = !paint->fErase;
  return Name(dc) + " paint " + Box(FromRECT(paint->rcPaint)) + (erased ? " erase" : "");
}

// A paint without a context draws and erases nothing. The screen is given
// the client area as it is, so that a window whose every paint fails is
// shown all the same, and the screenshot due after a paint is due now.
void Unpainted(WindowRecord& window, const display::Rect& area) {
  window.onDisplay->Present(area);
  CurrentDesktop()->screenshot.Painted(window.handle, *window.onDisplay);
}

HDC Begin(WindowRecord& window, PAINTSTRUCT& paint) {
  const display::Rect clip = display::Intersect(window.update, ClientArea(window));
  if (window.displayGone) return {};
  const bool erase = window.erase;
  // Asked to erase, the paint leaves what was under the update region to
  // the erase (fErase tells it to when nothing else did).
  const HDC dc = draw::CreateSurfaceDC([&] { return window.onDisplay->Pixels(clip, erase); },
                                       ToRECT(clip), CurrentDesktop()->display->Dpi());
  if (!dc) {
    Unpainted(window, clip);
    return {};
  }
  window.update = {};
  window.erase = false;
  paint.hdc = dc;
  paint.rcPaint = ToRECT(clip);
  paint.fErase = TRUE;
  if (erase) {
    const auto wParam = static_cast<WPARAM>(dc.value);
    paint.fErase = SendMessage(window.handle, WM_ERASEBKGND, wParam, 0) ? FALSE : TRUE;
  }
  return dc;
}

void End(WindowRecord& window, const PAINTSTRUCT& paint) {
  if (window.displayGone) return;
  window.onDisplay->Present(FromRECT(paint.rcPaint));
  CurrentDesktop()->screenshot.Painted(window.handle, *window.onDisplay);
}

}  // namespace
}  // namespace user

using user::Find;
using user::WindowRecord;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    const user::Desktop* desktop = user::CurrentDesktop();
    if (!desktop) return FALSE;
    for (const auto& [id, window] : desktop->windows) InvalidateRect(window->handle, rect, erase);
    return TRUE;
  }
  WindowRecord* window = Find(hwnd);
  if (!window) return FALSE;
  const display::Rect client = user::ClientArea(*window);
  const display::Rect area = rect ? display::Intersect(user::FromRECT(*rect), client) : client;
  if (area.Empty()) return TRUE;
  window->update = display::Union(window->update, area);
  window->erase = window->erase || erase;
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  WindowRecord* window = Find(hwnd);
  if (!window) return FALSE;
  window->update = rect ? user::Subtract(window->update, user::FromRECT(*rect)) : display::Rect{};
  if (window->update.Empty()) window->erase = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  const WindowRecord* window = Find(hwnd);
  if (!window) return FALSE;
  if (rect) *rect = user::ToRECT(window->update);
  return window->update.Empty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  trace::Call call("UpdateWindow", [&] { return user::Name(hwnd); });
  const WindowRecord* window = Find(hwnd);
  if (window && window->visible && !window->update.Empty()) SendMessage(hwnd, WM_PAINT, 0, 0);
  return call.Returns(window ? TRUE : FALSE, [](BOOL ok) { return trace::Int(ok); });
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  trace::Call call("BeginPaint", [&] { return user::Name(hwnd); });
  WindowRecord* window = Find(hwnd);
  HDC dc;
  if (window && paint) {
    *paint = PAINTSTRUCT{};
    dc = user::Begin(*window, *paint);
  }
  return call.Returns(dc, [&](HDC h) { return user::PaintResult(h, paint); });
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  trace::Call call("EndPaint", [&] { return user::Name(hwnd); });
  WindowRecord* window = Find(hwnd);
  BOOL ok = FALSE;
  if (window && paint && paint->hdc) {
    user::End(*window, *paint);
    ok = DeleteDC(paint->hdc);
  }
  return call.Returns(ok, [](BOOL result) { return trace::Int(result); });
}
