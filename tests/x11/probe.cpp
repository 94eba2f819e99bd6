/*
 * Drives a second Xlib connection to the server under test, to disturb another client's windows
 * and to watch for its answers. Methods that send requests finish with XSync, so the server has
 * processed them by the time they return. What the other client then does about it is not waited
 * for. PingAnswered relies on the constructor's selection on the root window, which is what brings
 * ping replies to this connection.
 */
#include "probe.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <stdexcept>

namespace x11test {

// Defined here so that probe.h needs no Xlib header. If the constructor throws, the destructor
// does not run, so XCloseDisplay never sees the null display.
struct Probe::Connection {
  explicit Connection(const std::string& name) : display(XOpenDisplay(name.c_str())) {
    if (display == nullptr) throw std::runtime_error("the probe cannot open " + name);
  }
  ~Connection() { XCloseDisplay(display); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ::Display* display;
};

Probe::Probe(const std::string& display) : connection_(std::make_unique<Connection>(display)) {
  // Ping replies are sent to the root window under the substructure masks, so without this
  // selection they would not arrive. The XSync puts it in force before a test can send a ping.
  XSelectInput(connection_->display, DefaultRootWindow(connection_->display),
               SubstructureNotifyMask);
  XSync(connection_->display, False);
}

// Defaulted here, where Connection is complete, because unique_ptr needs the full type to delete
// it.
Probe::~Probe() = default;

void Probe::SendProtocol(unsigned long window, const std::string& protocol, long time) {
  ::Display* display = connection_->display;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, protocol.c_str(), False));
  event.xclient.data.l[1] = time;
  event.xclient.data.l[2] = static_cast<long>(window);
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever that client has selected.
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}

// Does not block: false may just mean that the reply has not come yet, so a caller can ask again.
// Messages are taken off the queue as they are examined, so a match is reported once, and asking
// for a later ping discards replies to earlier ones queued before it.
bool Probe::PingAnswered(unsigned long window, long time) {
  ::Display* display = connection_->display;
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  const ::Window root = DefaultRootWindow(display);
  XEvent event;
  while (XCheckTypedWindowEvent(display, root, ClientMessage, &event)) {
    const XClientMessageEvent& m = event.xclient;
    if (m.window == root && m.message_type == protocols && m.format == 32 &&
        static_cast<Atom>(m.data.l[0]) == ping && m.data.l[1] == time &&
        static_cast<unsigned long>(m.data.l[2]) == window) {
      return true;
    }
  }
  return false;
}

void Probe::Cover(int x, int y, int width, int height) {
  ::Display* display = connection_->display;
  XSetWindowAttributes attributes{};
  // Keeps a window manager from moving or framing the cover, so it lands exactly where asked.
  attributes.override_redirect = True;
  const ::Window cover =
      XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWOverrideRedirect, &attributes);
  XMapRaised(display, cover);
  XSync(display, False);
  XDestroyWindow(display, cover);
  XSync(display, False);
}

void Probe::Cover(unsigned long window, const display::Rect& area) {
  ::Display* display = connection_->display;
  int x = 0;
  int y = 0;
  ::Window child = 0;
  // Turns the area's corner into root coordinates: for a window at (100, 50), the area {10, 20,
  // 40, 60} is covered at (110, 70), 30 wide and 40 high. Xlib requires `child`, though nothing
  // reads it.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), area.left, area.top, &x, &y,
                        &child);
  Cover(x, y, area.right - area.left, area.bottom - area.top);
}

void Probe::SendExpose(unsigned long window, const display::Rect& area) {
  ::Display* display = connection_->display;
  // Zeroing leaves the count field at 0, which tells the receiver that no further Expose of this
  // series follows.
  XEvent event{};
  event.xexpose.type = Expose;
  event.xexpose.window = window;
  event.xexpose.x = area.left;
  event.xexpose.y = area.top;
  event.xexpose.width = area.right - area.left;
  event.xexpose.height = area.bottom - area.top;
  XSendEvent(display, window, False, ExposureMask, &event);
  XSync(display, False);
}

// Only the event carries the new size; the window itself keeps its real one, so the two can
// disagree.
void Probe::SendConfigure(unsigned long window, display::Size size) {
  ::Display* display = connection_->display;
  XEvent event{};
  event.xconfigure.type = ConfigureNotify;
  event.xconfigure.event = window;
  event.xconfigure.window = window;
  event.xconfigure.width = size.width;
  event.xconfigure.height = size.height;
  XSendEvent(display, window, False, StructureNotifyMask, &event);
  XSync(display, False);
}

// Beyond a few dozen rectangles the server sends one Expose of their extents.
int Probe::ExposeThroughHoles(unsigned long window, const std::vector<display::Rect>& areas) {
  // Keeps the holes opened by one request under that limit: 60 areas go in batches of 25, 25 and
  // 10.
  constexpr std::size_t kAtOnce = 25;
  ::Display* display = connection_->display;
  // Exposes go to every client that selected them, the window's owner too.
  XSelectInput(display, window, ExposureMask);
  for (std::size_t first = 0; first < areas.size(); first += kAtOnce) {
    for (std::size_t i = first; i < std::min(first + kAtOnce, areas.size()); ++i) {
      const display::Rect& area = areas[i];
      XCreateWindow(display, window, area.left, area.top,
                    static_cast<unsigned>(area.right - area.left),
                    static_cast<unsigned>(area.bottom - area.top), 0, CopyFromParent, InputOutput,
                    CopyFromParent, 0, nullptr);
    }
    XMapSubwindows(display, window);
    // Destroys every child of the window, not just those made here, so the window must have none
    // of its own.
    XDestroySubwindows(display, window);
  }
  // Brings all the Exposes caused above into the local queue before they are counted.
  XSync(display, False);
  int count = 0;
  XEvent event;
  while (XCheckTypedWindowEvent(display, window, Expose, &event)) ++count;
  XSelectInput(display, window, NoEventMask);
  XSync(display, False);
  return count;
}

// Out of cells, the server answers BadAlloc, which Xlib turns into a
// failed status here.
int Probe::FillColormap(const std::vector<std::uint32_t>& colours) {
  ::Display* display = connection_->display;
  const Colormap colormap = DefaultColormap(display, DefaultScreen(display));
  std::vector<XColor> cells;
  unsigned long pixel = 0;
  while (XAllocColorCells(display, colormap, False, nullptr, 0, &pixel, 1)) {
    // Cycles through the colours, which must not be empty: with three of them, the fourth cell
    // gets the first again.
    const std::uint32_t c = colours[cells.size() % colours.size()];
    XColor cell{};
    cell.pixel = pixel;
    // Multiplying by 0x101 spreads 8 bits over X's 16, so 0xFF becomes 0xFFFF and 0x80 becomes
    // 0x8080.
    cell.red = static_cast<unsigned short>((c >> 16 & 0xFF) * 0x101);
    cell.green = static_cast<unsigned short>((c >> 8 & 0xFF) * 0x101);
    cell.blue = static_cast<unsigned short>((c & 0xFF) * 0x101);
    cell.flags = DoRed | DoGreen | DoBlue;
    cells.push_back(cell);
  }
  XStoreColors(display, colormap, cells.data(), static_cast<int>(cells.size()));
  XSync(display, False);
  return static_cast<int>(cells.size());
}

// The window must still exist: for one already gone the server reports BadWindow, and Xlib's
// default error handler ends the process.
void Probe::Destroy(unsigned long window) {
  XDestroyWindow(connection_->display, window);
  XSync(connection_->display, False);
}

}  // namespace x11test
