/*
 * Times a program's first frame from the X server's own reports of windows and drawing. Settle
 * drains events until the screen is still, so that FirstFrame starts with an empty Round and sees
 * only what comes later. FirstFrame then loops: Wait gives the time input arrived, and Take files
 * each event of that batch in the Round under that time. Once the window is known and drawing has
 * stopped, the recorded rectangles are filtered against the window's place on the screen.
 */
#include "x11_watch.h"

#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace startup {
namespace {

// Edges that only touch do not overlap: a rectangle at x 0, 10 wide, misses one at x 10. The sums
// are made in int, so they do not wrap at the 16-bit range of the fields.
bool Overlap(const XRectangle& a, const XRectangle& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

X11Watch::X11Watch() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("cannot open the display named by $DISPLAY");
  ::Display* display = display_.get();
  int error = 0;
  if (!XDamageQueryExtension(display, &damageEvent_, &error)) {
    throw std::runtime_error("the X server has no DAMAGE extension");
  }
  root_ = DefaultRootWindow(display);
  // Reports the creation, mapping and reparenting of the root's children, which Take needs to find
  // the window.
  XSelectInput(display, root_, SubstructureNotifyMask);
  damage_ = XDamageCreate(display, root_, XDamageReportRawRectangles);
  // Returns once the server has handled the requests above, so whatever is drawn from here on is
  // reported.
  XSync(display, False);
}

// The damage object goes first, while the connection is open; display_ closes it after this body.
X11Watch::~X11Watch() {
  XDamageDestroy(display_.get(), damage_);
}

std::int64_t X11Watch::Wait(std::int64_t deadline) {
  ::Display* display = display_.get();
  // Events Xlib has already read would not wake poll, so they are looked for before waiting.
  if (XPending(display) > 0) return Now();
  for (;;) {
    // The time left is rounded up to whole milliseconds for poll: 1.5 ms waits 2, and a last
    // fraction waits 1 instead of spinning on a timeout of 0. A signal, or input that makes no
    // whole event, goes round again with what is left.
    const std::int64_t left = deadline - Now();
    if (left <= 0) return 0;
    pollfd watch{ConnectionNumber(display), POLLIN, 0};
    const int ready =
        poll(&watch, 1, static_cast<int>((left + kNanosPerMilli - 1) / kNanosPerMilli));
    // Stamped on waking, before Xlib reads: what came in one read shares it.
    const std::int64_t at = Now();
    if (ready < 0 && errno != EINTR) throw std::runtime_error("poll on the X connection failed");
    if (ready > 0 && XPending(display) > 0) return at;
  }
}

void X11Watch::Settle(Milliseconds quiet, Milliseconds limit) {
  const std::int64_t end = Now() + Nanos(limit);
  std::int64_t still = Now();
  Round ignored;
  while (Now() - still < Nanos(quiet)) {
    if (Now() > end) throw std::runtime_error("the screen did not come to rest");
    const std::int64_t at = Wait(std::min(end, still + Nanos(quiet)));
    // Either the quiet span or the limit has run out; the loop's conditions tell which.
    if (at == 0) continue;
    while (XPending(display_.get()) > 0) {
      XEvent event;
      XNextEvent(display_.get(), &event);
      // Only drawing restarts the quiet span. With 200 ms of quiet, damage at 150 ms moves the end
      // to 350 ms. Other events are read and dropped.
      if (event.type == damageEvent_ + XDamageNotify) still = at;
    }
  }
}

void X11Watch::Take(const XEvent& event, std::int64_t at, Round& round) {
  if (event.type == damageEvent_ + XDamageNotify) {
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
    round.drawn.push_back({at, damage.area});
    round.lastDrawn = at;
    Note(round, at, "damage", 0, &damage.area);
    return;
  }
  switch (event.type) {
    case CreateNotify:
      // Only direct children of the root that leave themselves to the window manager are
      // candidates.
      if (event.xcreatewindow.parent == root_ && !event.xcreatewindow.override_redirect) {
        round.made.insert(event.xcreatewindow.window);
      }
      Note(round, at, "create", event.xcreatewindow.window, nullptr);
      break;
    // A window manager takes a client's window into a frame of its own;
    // without one the window is mapped where it was made.
    case ReparentNotify:
      Managed(event.xreparent.window, round);
      Note(round, at, "reparent", event.xreparent.window, nullptr);
      break;
    case MapNotify:
      Managed(event.xmap.window, round);
      Note(round, at, "map", event.xmap.window, nullptr);
      break;
    default:
      break;
  }
}

void X11Watch::Note(const Round& round, std::int64_t at, const char* what, ::Window window,
                    const XRectangle* area) const {
  std::FILE* log = Log();
  if (log == nullptr) return;
  std::fprintf(log, "%9.3f ms  %-8s", static_cast<double>(at - round.origin) / kNanosPerMilli,
               what);
  if (window != 0) std::fprintf(log, " 0x%lx", window);
  if (area != nullptr)
    std::fprintf(log, " %ux%u+%d+%d", area->width, area->height, area->x, area->y);
  std::fputc('\n', log);
}

void X11Watch::Managed(::Window window, Round& round) {
  // The first match stays for the whole round; later windows cannot replace it.
  if (round.window == 0 && round.made.contains(window)) round.window = window;
}

XRectangle X11Watch::Placement(::Window window) {
  ::Display* display = display_.get();
  int x = 0;
  int y = 0;
  ::Window child = 0;
  ::Window root = 0;
  int wx = 0;
  int wy = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  // The geometry's own position is relative to the parent, which may be a window manager's frame,
  // so the window's origin is translated to the root, where damage is reported. A window at 5,25
  // inside a frame at 100,100 lies at 105,125.
  if (!XGetGeometry(display, window, &root, &wx, &wy, &width, &height, &border, &depth) ||
      !XTranslateCoordinates(display, window, root_, 0, 0, &x, &y, &child)) {
    throw std::runtime_error("the program's window went away during its first frame");
  }
  return {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(width),
          static_cast<unsigned short>(height)};
}

Shown X11Watch::FirstFrame(Child& child, Milliseconds quiet, Milliseconds limit) {
  const std::int64_t end = child.ExecTime() + Nanos(limit);
  Round round;
  round.origin = child.ExecTime();
  std::int64_t shownAt = 0;  // when its window was first seen managed or mapped
  for (;;) {
    const bool drawnSince = shownAt != 0 && round.lastDrawn >= shownAt;
    // Until something is drawn after the window shows, only the limit ends the wait; then each new
    // damage, anywhere on the screen, pushes the deadline on. With the window seen at 30 ms, the
    // last damage at 50 and 200 of quiet, the loop ends at 250.
    const std::int64_t deadline = drawnSince ? round.lastDrawn + Nanos(quiet) : end;
    const std::int64_t at = Wait(std::min(deadline, end));
    if (at == 0) {
      if (drawnSince && Now() >= round.lastDrawn + Nanos(quiet)) break;
      throw std::runtime_error("no first frame within " + std::to_string(limit.count()) + " ms");
    }
    while (XPending(display_.get()) > 0) {
      XEvent event;
      XNextEvent(display_.get(), &event);
      Take(event, at, round);
      // Set after Take, with the batch's time, so damage read in the same batch as the map counts
      // as drawn since.
      if (shownAt == 0 && round.window != 0) shownAt = at;
    }
    if (!child.Running()) throw std::runtime_error("the program ended before its first frame");
  }

  shown_ = round.window;
  const XRectangle area = Placement(round.window);
  Shown frame;
  for (const Drawn& drawn : round.drawn) {
    // Damage elsewhere prolonged the wait above but does not count as part of the frame.
    if (drawn.at < shownAt || !Overlap(drawn.area, area)) continue;
    if (frame.first == 0) frame.first = drawn.at;
    frame.last = drawn.at;
  }
  if (frame.first == 0) throw std::runtime_error("nothing was drawn inside the program's window");
  return frame;
}

}  // namespace startup
