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
  // The server keeps the pixels across a resize and clears only what it
  // newly exposes, which the paint of the new size draws anyway.
  attributes.bit_gravity = NorthWestGravity;
  attributes.border_pixel = 0;
  attributes.colormap = c.VisualColormap();
  attributes.event_mask = ExposureMask | StructureNotifyMask;
  ErrorTrap trap(c.Get());
  id_ = XCreateWindow(
      c.Get(), c.Root(), 0, 0, static_cast<unsigned>(client.width),
      static_cast<unsigned>(client.height), 0, c.Visual().depth, InputOutput, c.Visual().visual,
      CWBackPixel | CWBitGravity | CWBorderPixel | CWColormap | CWEventMask, &attributes);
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

// What the caller erases needs no white of ours first: a resize's paint,
// which erases it all, whitens nothing.
Surface XlibWindow::Blanked(const Rect& erased) {
  Surface pixels = buffer_->Pixels();
  if (std::exchange(blank_, false)) {
    buffer_->Settle();
    FillWhite(pixels, erased);
    const Rect whole = Whole(ClientSize());
    if (Intersect(erased, whole) != whole) ++generation_;
  }
  pixels.generation = generation_;
  return pixels;
}

// A caller that draws waits until the server has read the last put; one
// that only reads (nothing `drawn`) need not.
Surface XlibWindow::Pixels(const Rect& drawn, bool erases) {
  if (drawn.Empty()) return Blanked();
  buffer_->Settle();
  return Blanked(erases ? drawn : Rect{});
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
  const Size size = Clamped(client);
  const Surface before = buffer_->Pixels();
  // Else the old buffer stays until the new one exists.
  if (!buffer_->Resize(size)) buffer_ = MakeBackBuffer(connection(), client_->format, size);
  const Surface after = buffer_->Pixels();
  if (after.pixels != before.pixels || after.stride != before.stride) ++generation_;
  blank_ = true;
  owesTrim_ = true;
}

void XlibWindow::Trim() {
  if (!std::exchange(owesTrim_, false)) return;
  buffer_->Trim();
  ++generation_;
}

}  // namespace display::x11
