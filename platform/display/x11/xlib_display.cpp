/*
 * Opens the X11 back end and answers for its screen, its windows and its resolution. The display
 * and every window it creates share one Client, which holds the connection and a map from window
 * ids to windows; Find reads that map and gives null for an id that is not in it.
 */
#include "xlib_display.h"

#include "backends.h"
#include "display/metrics.h"
#include "resources.h"
#include "xlib_window.h"

namespace display {

std::unique_ptr<Display> OpenX11(const Options& options) {
  return std::make_unique<x11::XlibDisplay>(options);
}

namespace x11 {

XlibDisplay::XlibDisplay(const Options& options)
    : client_(std::make_shared<Client>(options.name)),
      dpi_(options.dpi != 0 ? options.dpi
                            : ResourceDpi(client_->connection.Get()).value_or(kDefaultDpi)) {}

Size XlibDisplay::ScreenSize() const {
  const Connection& c = client_->connection;
  return {DisplayWidth(c.Get(), c.Screen()), DisplayHeight(c.Get(), c.Screen())};
}

void XlibDisplay::Sync() {
  XSync(client_->connection.Get(), False);
}

std::unique_ptr<Window> XlibDisplay::CreateWindow(const WindowSpec& wanted) {
  return std::make_unique<XlibWindow>(client_, wanted);
}

XlibWindow* XlibDisplay::Find(::Window id) const {
  const auto found = client_->windows.find(id);
  return found == client_->windows.end() ? nullptr : found->second;
}

}  // namespace x11
}  // namespace display
