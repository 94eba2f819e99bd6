#include <algorithm>

#include "display/buffer_memory.h"

#include "xlib_display.h"
#include "xlib_window.h"

// X events become what the display interface reports.
namespace display::x11 {

bool XlibDisplay::Dispatch(EventSink& sink, bool wait) {
  Connection& connection = client_->connection;
  connection.ThrowIfLost();
  ::Display* display = connection.Get();
  for (;;) {
    if (wait && XPending(display) == 0) Wait();
    Batch batch;
    Read(sink, batch);
    connection.ThrowIfLost();
    ApplyResizes(batch, sink);
    ReportMapped(batch, sink);
    if (!wait || batch.delivered > 0) return batch.delivered > 0;
  }
}

// Every event waiting, read and translated. XPending reads the socket each
// time, so it is asked again only once what it brought is taken.
void XlibDisplay::Read(EventSink& sink, Batch& batch) {
  Connection& connection = client_->connection;
  ::Display* display = connection.Get();
  while (!connection.Lost() && XPending(display) > 0) {
    Take(sink, batch);
    // A window manager may size the window before its frame, whose growth
    // then exposes what the window gained: one round trip brings what the
    // server has made of its requests so far into the batch, so that the
    // size and what it exposes are one paint, not two. A window that only
    // shrinks gains nothing to expose.
    if (Grows(batch) && !connection.Lost()) {
      XSync(display, False);
      Take(sink, batch);
      return;
    }
  }
}

bool XlibDisplay::Grows(const Batch& batch) const {
  return std::ranges::any_of(batch.resizes, [&](const Resize& resize) {
    const XlibWindow* window = Find(resize.id);
    if (window == nullptr) return false;
    const Size now = window->ClientSize();
    return resize.client.width > now.width || resize.client.height > now.height;
  });
}

// The events Xlib has queued.
void XlibDisplay::Take(EventSink& sink, Batch& batch) {
  Connection& connection = client_->connection;
  ::Display* display = connection.Get();
  while (!connection.Lost() && QLength(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    Translate(event, sink, batch);
  }
}

// No timers but one: the only thing worth waking for is the server, but
// for the end of a storm of sizes, once they have settled, when the
// buffers give back what the larger sizes took. Then it waits for good.
void XlibDisplay::Wait() {
  Connection& connection = client_->connection;
  const bool owed = std::ranges::any_of(client_->windows,
                                        [](const auto& entry) { return entry.second->OwesTrim(); });
  if (owed) {
    if (connection.WaitForInput(kSizesSettled)) return;
    for (const auto& [id, window] : client_->windows) window->Trim();
  }
  connection.WaitForInput();
}

// A sink may destroy the window it is told about, so each event looks its
// window up afresh.
void XlibDisplay::Translate(const XEvent& event, EventSink& sink, Batch& batch) {
  XlibWindow* window = Find(event.xany.window);
  if (window == nullptr) return;
  switch (event.type) {
    case Expose: {
      // Beyond the buffer while a resize waits: that one repaints it all.
      const XExposeEvent& e = event.xexpose;
      const Rect area =
          Intersect(Rect{e.x, e.y, e.x + e.width, e.y + e.height}, Whole(window->ClientSize()));
      if (area.Empty()) break;
      sink.Exposed(*window, area);
      ++batch.delivered;
      break;
    }
    case ConfigureNotify: {
      // Any client may send one; only the server's own tells the size.
      const XConfigureEvent& e = event.xconfigure;
      if (e.window != window->Id() || e.send_event) break;
      const Size client{e.width, e.height};
      if (!FitsARequest(client)) break;
      auto pending = std::find_if(batch.resizes.begin(), batch.resizes.end(),
                                  [&](const Resize& r) { return r.id == e.window; });
      if (pending == batch.resizes.end()) {
        batch.resizes.push_back({e.window, client});
      } else {
        pending->client = client;
      }
      break;
    }
    case MapNotify:
      if (event.xmap.window == window->Id() && !event.xmap.send_event) {
        batch.mapped.push_back(window->Id());
      }
      break;
    case ClientMessage:
      OnClientMessage(event.xclient, *window, sink, batch);
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window != window->Id()) break;
      window->Forget();
      client_->windows.erase(window->Id());
      sink.Destroyed(*window);
      ++batch.delivered;
      break;
    default:
      break;
  }
}

void XlibDisplay::OnClientMessage(const XClientMessageEvent& message, XlibWindow& window,
                                  EventSink& sink, Batch& batch) {
  const Atoms& atoms = client_->connection.atoms();
  if (message.message_type != atoms.wmProtocols || message.format != 32) return;
  const auto protocol = static_cast<Atom>(message.data.l[0]);
  if (protocol == atoms.wmDeleteWindow) {
    sink.CloseRequested(window);
    ++batch.delivered;
  } else if (protocol == atoms.netWmPing) {
    // Still alive: the same event, back to the root window.
    const Connection& connection = client_->connection;
    XEvent reply{};
    reply.xclient = message;
    reply.xclient.window = connection.Root();
    XSendEvent(connection.Get(), connection.Root(), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &reply);
    XFlush(connection.Get());
  }
}

void XlibDisplay::ApplyResizes(Batch& batch, EventSink& sink) {
  for (const Resize& resize : batch.resizes) {
    XlibWindow* window = Find(resize.id);
    if (window == nullptr || window->ClientSize() == resize.client) continue;
    window->Resize(resize.client);
    sink.Resized(*window, window->ClientSize());
    ++batch.delivered;
  }
}

// After the batch's sizes: a window mapped is shown at the size the server
// gave it before the map.
void XlibDisplay::ReportMapped(Batch& batch, EventSink& sink) {
  for (const ::Window id : batch.mapped) {
    if (XlibWindow* window = Find(id)) {
      sink.Shown(*window);
      ++batch.delivered;
    }
  }
}

}  // namespace display::x11
