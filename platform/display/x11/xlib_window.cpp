#include "xlib_window.h"

#include <algorithm>
#include <utility>

#include "error_trap.h"
#include "window_properties.h"

namespace display::x11 {
namespace {

// Images are put at 16-bit offsets too.
Size Clamped(Size size) {
  return {std::clamp(size.width, 1, kLargestSide), std::clamp(size.height, 1, kLargestSide)};
}

}  // namespace

XlibWindow::XlibWindow(std::shared_ptr<Client> server, const WindowSpec& wanted)
    : client_(std::move(server)) {
  Connection& c = connection();
  const Size client = Clamped(wanted.client);
  buffer_ = MakeBackBuffer(c, client_->format, client);

  XSetWindowAttributes attributes{};
  attributes.background_pixel = client_->format.Pixel(0xFFFFFF);
  attributes.border_pixel = 0;
  attributes.colormap = c.VisualColormap();
  attributes.event_mask = ExposureMask | StructureNotifyMask;
  ErrorTrap trap(c.Get());
  id_ = XCreateWindow(c.Get(), c.Root(), 0, 0, static_cast<unsigned>(client.width),
                      static_cast<unsigned>(client.height), 0, c.Visual().depth, InputOutput,
                      c.Visual().visual, CWBackPixel | CWBorderPixel | CWColormap | CWEventMask,
                      &attributes);
  XGCValues values{};
  values.graphics_exposures = False;
  gc_ = XCreateGC(c.Get(), id_, GCGraphicsExposures, &values);
  SetWindowProperties(c, id_, WindowSpec{wanted.caption, client, wanted.icons});
  if (trap.Caught()) {
    Release();
    throw Error("cannot create a window on display '" + c.Name() + "'");
  }
  client_->windows[id_] = this;
}

XlibWindow::~XlibWindow() {
  const auto entry = client_->windows.find(id_);
  if (entry != client_->windows.end() && entry->second == this) client_->windows.erase(entry);
  Release();
}

void XlibWindow::Release() {
  buffer_.reset();
  ::Display* display = connection().Get();
  XFreeGC(display, gc_);  // also our side's memory, lost or not
  if (connection().Lost()) return;
  if (!destroyed_) XDestroyWindow(display, id_);
  XFlush(display);
}

Surface XlibWindow::Blanked() {
  const Surface pixels = buffer_->Pixels();
  if (std::exchange(blank_, false)) FillWhite(pixels);
  return pixels;
}

Surface XlibWindow::Pixels(const Rect&, bool) {
  return Blanked();
}

Size XlibWindow::ClientSize() const {
  const Surface pixels = buffer_->Pixels();
  return {pixels.width, pixels.height};
}

void XlibWindow::Show(ShowState state) {
  if (!Usable()) return;
  ::Display* display = connection().Get();
  if (withdrawn_) {
    // Hints are read at the map; nothing waits for the window manager.
    SetStartState(connection(), id_, state);
    XMapWindow(display, id_);
    withdrawn_ = false;
  } else if (state == ShowState::kMinimized) {
    XIconifyWindow(display, id_, connection().Screen());
  } else {
    XMapWindow(display, id_);  // from iconic, restores
    RequestMaximized(connection(), id_, state == ShowState::kMaximized);
  }
  XFlush(display);
}

void XlibWindow::Hide() {
  if (!Usable()) return;
  XWithdrawWindow(connection().Get(), id_, connection().Screen());
  XFlush(connection().Get());
  withdrawn_ = true;
}

void XlibWindow::Present(const Rect& area) {
  if (!Usable()) return;
  Blanked();  // a buffer never drawn into shows white too
  const Rect clipped = Intersect(area, Whole(ClientSize()));
  if (!clipped.Empty()) buffer_->Put(id_, gc_, clipped);
}

void XlibWindow::Resize(Size client) {
  // The old buffer stays until the new one exists.
  buffer_ = MakeBackBuffer(connection(), client_->format, Clamped(client));
  blank_ = true;
}

}  // namespace display::x11
