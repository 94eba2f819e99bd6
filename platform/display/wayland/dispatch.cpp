#include <algorithm>
#include <chrono>
#include <vector>

#include "wayland_display.h"
#include "wayland_window.h"

// What the compositor sends becomes what the display interface reports.
namespace display::wayland {

// No timers: the only thing worth waking for is the compositor. What
// comes in one read is handled before anything is reported, so that of a
// burst of configures only the last is applied. What the handlers answer
// (pongs, libdecor's requests) goes with the next commit or read, as every
// read flushes first.
bool WaylandDisplay::Dispatch(EventSink& sink, bool wait) {
  Connection& connection = client_->connection;
  connection.ThrowIfFailed();
  for (;;) {
    connection.Read(std::chrono::milliseconds(wait ? -1 : 0));
    DispatchPending(*client_);
    const int delivered = Report(sink);
    if (!wait || delivered > 0) return delivered > 0;
  }
}

// A sink may destroy windows, so each is looked for afresh.
int WaylandDisplay::Report(EventSink& sink) {
  int delivered = 0;
  const std::vector<WaylandWindow*> windows = client_->windows;
  for (WaylandWindow* window : windows) {
    if (std::ranges::find(client_->windows, window) != client_->windows.end()) {
      delivered += window->Report(sink);
    }
  }
  return delivered;
}

}  // namespace display::wayland
