#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "watch.h"

// What the screen shows, seen through DAMAGE on the root window: every
// rectangle the server draws into, anywhere, as it draws it.
namespace startup {

class X11Watch : public Watch {
 public:
  // Opens $DISPLAY. Throws std::runtime_error when it cannot, or when the
  // server has no DAMAGE.
  X11Watch();
  ~X11Watch() override;

  // Returns once nothing has been drawn for `quiet`.
  void Settle(Milliseconds quiet, Milliseconds limit) override;

  // The first frame of the first top-level window made since Settle: the
  // damage inside the window from its first until nothing has been drawn
  // anywhere for `quiet`.
  Shown FirstFrame(Child& child, Milliseconds quiet, Milliseconds limit) override;
  // The window of the last FirstFrame.
  ::Window ShownWindow() const { return shown_; }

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
  void Managed(::Window window, Round& round);
  void Note(const Round& round, std::int64_t at, const char* what, ::Window window,
            const XRectangle* area) const;
  XRectangle Placement(::Window window);

  struct Closer {
    void operator()(::Display* display) const { XCloseDisplay(display); }
  };
  std::unique_ptr<::Display, Closer> display_;
  ::Window root_ = 0;
  int damageEvent_ = 0;
  unsigned long damage_ = 0;
  ::Window shown_ = 0;
};

}  // namespace startup
