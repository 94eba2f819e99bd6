#include "xlib_window.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "error_trap.h"
#include "window_properties.h"

namespace display::x11 {
namespace {

// Images are put at 16-bit offsets too.
Size Clamped(Size size) {
  return {std::clamp(size.width, 1, kLargestSide), std::clamp(size.height, 1, kLargestSide)};
}

void SetTopByte(const Surface& pixels, const Rect& area, std::uint32_t top) {
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = pixels.Row(y);
    for (int x = area.left; x < area.right; ++x) row[x] = (row[x] & 0x00FFFFFF) | top << 24;
  }
}

}  // namespace

XlibWindow::XlibWindow(std::shared_ptr<Client> server, const WindowSpec& wanted)
    : client_(std::move(server)) {
  Connection& c = connection();
  const Size client = Clamped(wanted.client);
  buffer_ = MakeBackBuffer(c, client);

  XSetWindowAttributes attributes{};
  attributes.background_pixel = c.White();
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

Surface XlibWindow::Pixels() {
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
  const Surface pixels = Blanked();  // a buffer never drawn into shows white too
  const Rect clipped = Intersect(area, Whole(ClientSize()));
  if (clipped.Empty()) return;
  if (connection().Visual().depth != 32) {
    buffer_->Put(id_, gc_, clipped);
    return;
  }
  // A depth-32 visual reads the top byte as alpha: opaque while the server
  // reads, ours again after.
  SetTopByte(pixels, clipped, 0xFF);
  buffer_->Put(id_, gc_, clipped);
  SetTopByte(pixels, clipped, 0x00);
}

void XlibWindow::Resize(Size client) {
  // The old buffer stays until the new one exists.
  buffer_ = MakeBackBuffer(connection(), Clamped(client));
  blank_ = true;
}

}  // namespace display::x11
