#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "display/error.h"
#include "xlib.h"

// The link to one X server, shared by a display and its windows.
namespace display::x11 {

struct Atoms {
  Atom wmProtocols;
  Atom wmDeleteWindow;
  Atom netWmPing;
  Atom netWmName;
  Atom netWmIconName;
  Atom utf8String;
  Atom netWmPid;
  Atom netWmWindowType;
  Atom netWmWindowTypeNormal;
  Atom netWmState;
  Atom netWmStateMaximizedVert;
  Atom netWmStateMaximizedHorz;
  Atom netWmIcon;
};

class Connection {
 public:
  // Opens `name`, or $DISPLAY when it is empty. Throws Error naming the
  // display when it cannot be opened, does not answer within the set-up's
  // deadline, or has no visual for our pixels.
  explicit Connection(const std::string& name);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  ::Display* Get() const { return display_.get(); }
  const std::string& Name() const { return name_; }
  int Screen() const { return screen_; }
  ::Window Root() const;
  const Atoms& atoms() const { return atoms_; }

  // The visual of our windows (visual.h chooses it), and its colormap.
  const XVisualInfo& Visual() const { return visual_; }
  Colormap VisualColormap() const { return colormap_; }

  // Whether back buffers may live in memory shared with the server.
  bool SharesMemory() const { return sharesMemory_; }
  void StopSharingMemory() { sharesMemory_ = false; }

  // Once lost, no request is worth making.
  bool Lost() const { return lost_; }
  void ThrowIfLost();
  // Blocks until the server has sent something, or for `timeout` at most
  // (negative: for ever); false when the time ran out. Throws Error when
  // the server has gone away, before Xlib finds out.
  bool WaitForInput(std::chrono::milliseconds timeout = std::chrono::milliseconds{-1});

 private:
  struct Closer {
    void operator()(::Display* display) const { XCloseDisplay(display); }
  };

  // What follows the open, within the set-up's deadline.
  void SetUp();
  Error TooLate() const;
  static void OnIoError(::Display* display, void* self);
  [[noreturn]] void ThrowLost();

  std::unique_ptr<::Display, Closer> display_;
  std::string name_;
  int screen_ = 0;
  XVisualInfo visual_{};
  Colormap colormap_ = 0;
  bool ownsColormap_ = false;
  Atoms atoms_{};
  bool sharesMemory_ = false;
  bool lost_ = false;
};

}  // namespace display::x11
