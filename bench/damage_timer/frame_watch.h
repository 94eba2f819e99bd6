#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "child.h"

// What the screen shows, seen through DAMAGE on the root window: every
// rectangle the server draws into, anywhere, as it draws it.
namespace timer {

using Milliseconds = std::chrono::milliseconds;

struct Frame {
  ::Window window = 0;     // the program's top-level window
  XRectangle area{};       // where it shows, in root coordinates
  std::int64_t first = 0;  // the first and last damage inside it, on Now()'s clock
  std::int64_t last = 0;
  int damages = 0;  // inside it
};

class FrameWatch {
 public:
  // Opens $DISPLAY. Throws std::runtime_error when it cannot, or when the
  // server has no DAMAGE.
  FrameWatch();
  FrameWatch(const FrameWatch&) = delete;
  FrameWatch& operator=(const FrameWatch&) = delete;
  ~FrameWatch();

  // Writes every event of FirstFrame to `log`, in ms since the exec.
  void LogTo(std::FILE* log) { log_ = log; }

  // Returns once nothing has been drawn for `quiet`; throws after `limit`.
  void Settle(Milliseconds quiet, Milliseconds limit);

  // The first frame of the first top-level window made since Settle, by
  // `child`: the damage inside the window from its first until nothing has
  // been drawn anywhere for `quiet`. Throws after `limit`, or if the child
  // ends first.
  Frame FirstFrame(Child& child, Milliseconds quiet, Milliseconds limit);

 private:
  struct Drawn {
    std::int64_t at = 0;
    XRectangle area{};
  };
  struct Round {
    std::int64_t origin = 0;  // the exec
    std::set<::Window> made;  // top-level, since Settle
    ::Window window = 0;      // the first of them to be managed or mapped
    std::vector<Drawn> drawn;
    std::int64_t lastDrawn = 0;
  };

  // Waits for input up to `deadline`; the time it came, or 0.
  std::int64_t Wait(std::int64_t deadline);
  void Take(const XEvent& event, std::int64_t at, Round& round);
  void Shown(::Window window, Round& round);
  void Log(const Round& round, std::int64_t at, const char* what, ::Window window,
           const XRectangle* area) const;
  XRectangle Placement(::Window window);

  struct Closer {
    void operator()(::Display* display) const { XCloseDisplay(display); }
  };
  std::unique_ptr<::Display, Closer> display_;
  ::Window root_ = 0;
  int damageEvent_ = 0;
  unsigned long damage_ = 0;
  std::FILE* log_ = nullptr;
};

}  // namespace timer
