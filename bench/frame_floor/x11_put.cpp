/*
 * Puts white pixels into an X window from a shared memory segment and waits for the server after
 * each put. The constructor gathers the connection, window, image and segment into a State and
 * returns only after an Expose, so the first put finds the window mapped. Whitening writes
 * straight into the segment; putting asks the server to copy from it.
 */
#include "x11_put.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "white.h"

namespace bench {

struct X11Put::State {
  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  bool attached = false;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // Also runs when the constructor throws part way, so each step first tests whether its resource
  // was taken. The server is told to detach before our mapping goes, and the display closes last
  // because the X calls above need the connection.
  ~State() {
    if (attached) XShmDetach(display, &segment);
    if (image != nullptr) {
      image->data = nullptr;  // the segment's, let go by shmdt
      XDestroyImage(image);
    }
    if (segment.shmaddr != nullptr) shmdt(segment.shmaddr);
    if (gc != nullptr) XFreeGC(display, gc);
    if (window != 0) XDestroyWindow(display, window);
    if (display != nullptr) XCloseDisplay(display);
  }
};

namespace {

void AwaitExpose(Display* display, ::Window window) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Polls because XWindowEvent has no time limit and would hang if the Expose never came.
  while (std::chrono::steady_clock::now() < end) {
    XEvent event;
    if (XCheckTypedWindowEvent(display, window, Expose, &event)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  throw std::runtime_error("the floor's window was not exposed within 2 s");
}

}  // namespace

X11Put::X11Put(display::Size size) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.display = XOpenDisplay(nullptr);
  if (s.display == nullptr) throw std::runtime_error("the floor cannot open $DISPLAY");
  if (!XShmQueryExtension(s.display)) throw std::runtime_error("the X server has no MIT-SHM");
  const int screen = DefaultScreen(s.display);
  Visual* visual = DefaultVisual(s.display, screen);
  const int depth = DefaultDepth(s.display, screen);
  s.window = XCreateSimpleWindow(
      s.display, RootWindow(s.display, screen), 0, 0, static_cast<unsigned>(size.width),
      static_cast<unsigned>(size.height), 0, 0, WhitePixel(s.display, screen));
  // Selected before the window is mapped, or the Expose that AwaitExpose looks for could be lost.
  XSelectInput(s.display, s.window, ExposureMask);
  s.gc = XCreateGC(s.display, s.window, 0, nullptr);
  s.image =
      XShmCreateImage(s.display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &s.segment,
                      static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
  if (s.image == nullptr) throw std::runtime_error("the floor cannot make a shared image");
  // The row length is Xlib's, padding included: at 2560 bytes a row, 480 rows take 1,228,800
  // bytes.
  const auto bytes =
      static_cast<std::size_t>(s.image->bytes_per_line) * static_cast<std::size_t>(size.height);
  s.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (s.segment.shmid < 0) throw std::runtime_error("the floor cannot make a shared segment");
  void* address = shmat(s.segment.shmid, nullptr, 0);
  // Comes before the check of shmat's result, so that a failed mapping leaves no segment behind.
  // Linux still lets the server attach a segment marked this way while our mapping holds it.
  shmctl(s.segment.shmid, IPC_RMID, nullptr);  // gone once both sides let go
  if (address == reinterpret_cast<void*>(-1))
    throw std::runtime_error("the floor cannot map its segment");
  s.segment.shmaddr = s.image->data = static_cast<char*>(address);
  std::memset(address, 0xFF, bytes);
  s.segment.readOnly = True;
  if (!XShmAttach(s.display, &s.segment))
    throw std::runtime_error("the server cannot attach the segment");
  s.attached = true;
  XMapWindow(s.display, s.window);
  XSync(s.display, False);
  AwaitExpose(s.display, s.window);
}

X11Put::~X11Put() = default;

void X11Put::Whiten(const display::Rect& area) {
  const State& s = *state_;
  bench::Whiten(s.image->data, static_cast<std::size_t>(s.image->bytes_per_line), area);
}

void X11Put::Put(const display::Rect& area) {
  State& s = *state_;
  // The last argument declines a completion event. XSync's round trip shows instead that the
  // server has done its reading, so the segment may be rewritten once this returns.
  XShmPutImage(s.display, s.window, s.gc, s.image, area.left, area.top, area.left, area.top,
               static_cast<unsigned>(area.right - area.left),
               static_cast<unsigned>(area.bottom - area.top), False);
  XSync(s.display, False);
}

}  // namespace bench
