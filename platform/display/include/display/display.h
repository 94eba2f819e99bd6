#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "display/surface.h"

// The one seam between the window system and a screen. Back ends are made in
// display.cpp only.
namespace display {

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(Size, Size) = default;
};

// Device pixels of a window's client area; right and bottom exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class ShowState { kNormal, kMinimized, kMaximized };

struct WindowSpec {
  std::string caption;
  Size client;
};

// A top-level window. Its surface is the back buffer of the client area; it
// starts white and keeps its pixels until it is resized.
class Window {
 public:
  virtual ~Window() = default;
  virtual Surface Pixels() = 0;
  virtual Size ClientSize() const = 0;
  virtual void Show(ShowState state) = 0;
  virtual void Hide() = 0;
  // Puts `area` of the back buffer on the screen. Never throws: a lost
  // display is reported by the next Dispatch.
  virtual void Present(const Rect& area) = 0;
};

// What a display reports; the window system turns each into messages.
class EventSink {
 public:
  virtual void Exposed(Window& window, const Rect& area) = 0;
  // The surface already has the new size.
  virtual void Resized(Window& window, Size client) = 0;
  virtual void CloseRequested(Window& window) = 0;
  // Another party destroyed the window; it must not be used again.
  virtual void Destroyed(Window& window) = 0;

 protected:
  ~EventSink() = default;
};

// A run-time failure of the display: it could not be opened, it was lost, or
// an output could not be written. The message is one line.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Display {
 public:
  virtual ~Display() = default;
  // Logical resolution, pixels per inch, the same on both axes.
  virtual int Dpi() const = 0;
  virtual Size ScreenSize() const = 0;
  virtual std::unique_ptr<Window> CreateWindow(const WindowSpec& spec) = 0;
  // Delivers what has happened since the last call; with `wait`, blocks
  // until there is something. Throws Error when the display is lost.
  virtual void Dispatch(EventSink& sink, bool wait) = 0;
};

struct Options {
  bool offscreen = false;
  std::string name;        // X display; empty means $DISPLAY
  int dpi = 0;             // 0: the display's own, else 96
  Size size;               // the client size asked for; 0x0 means none
  std::string screenshot;  // PNG of the first window after its first paint
};

// Throws Error, naming the display, when it cannot be opened.
std::unique_ptr<Display> Open(const Options& options);

// Writes `surface` as an 8-bit RGB PNG through a temporary file beside
// `path`, renamed into place. Throws Error; `path` is untouched on failure.
void WritePng(const Surface& surface, const std::string& path);

}  // namespace display
