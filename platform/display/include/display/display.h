#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/error.h"
#include "display/rect.h"
#include "display/surface.h"

// The one seam between the window system and a screen: a back end gives
// pixels and events, and knows nothing of what a run does with them. Back
// ends are made in display.cpp only.
namespace display {

enum class ShowState { kNormal, kMinimized, kMaximized };

// A square picture for the window manager: `size` x `size` pixels,
// 0xAARRGGBB, rows top to bottom.
struct Icon {
  int size = 0;
  std::vector<std::uint32_t> pixels;
};

struct WindowSpec {
  std::string caption;
  Size client;
  std::vector<Icon> icons = {};  // smallest first; none: no icon of its own
};

// A top-level window. Its surface is the back buffer of the client area; it
// starts white and keeps its pixels until it is resized.
class Window {
 public:
  virtual ~Window() = default;
  // The latest pixels, for a caller that draws into `drawn` and, where it
  // `erases`, overwrites all of it first. A display that draws into
  // another buffer while the screen holds one copies across only what the
  // caller keeps; for one that draws nowhere, which only reads, it makes
  // none.
  virtual Surface Pixels(const Rect& drawn = {}, bool erases = false) = 0;
  virtual Size ClientSize() const = 0;
  virtual void Show(ShowState state) = 0;
  virtual void Hide() = 0;
  // Puts `area` of the back buffer on the screen: sent by the next
  // Dispatch at the latest, the server's after Sync. Never throws: a lost
  // display is reported by the next Dispatch.
  virtual void Present(const Rect& area) = 0;
};

// What a display reports; the window system turns each into messages.
class EventSink {
 public:
  virtual void Exposed(Window& window, const Rect& area) = 0;
  // The surface already has the new size.
  virtual void Resized(Window& window, Size client) = 0;
  // The window is on the screen at its ClientSize, as far as the display
  // can tell: what is painted from now on is what the screen shows.
  virtual void Shown(Window& window) = 0;
  virtual void CloseRequested(Window& window) = 0;
  // Another party destroyed the window; it must not be used again.
  virtual void Destroyed(Window& window) = 0;

 protected:
  ~EventSink() = default;
};

class Display {
 public:
  virtual ~Display() = default;
  // Logical resolution, pixels per inch, the same on both axes.
  virtual int Dpi() const = 0;
  virtual Size ScreenSize() const = 0;
  virtual std::unique_ptr<Window> CreateWindow(const WindowSpec& spec) = 0;
  // Delivers what has happened since the last call, and says whether there
  // was anything. With `wait`, blocks until there is something; a display
  // that nothing but the program itself can change (no user, no server)
  // returns false at once instead. Throws Error when the display is lost.
  virtual bool Dispatch(EventSink& sink, bool wait) = 0;
  // Returns once the server has handled every request sent so far: what
  // was presented is the server's. Throws Error when the display is lost.
  virtual void Sync() = 0;
};

// kAuto: Wayland where a compositor is offered and answers, else X11.
enum class Backend { kAuto, kWayland, kX11, kOffscreen };

struct Options {
  Backend backend = Backend::kAuto;
  std::string name = {};  // X display; empty means $DISPLAY
  int dpi = 0;            // 0: the display's own, else 96
  Size size = {};         // the client size asked for; 0x0 means none
};

// Throws Error, naming the display, when it cannot be opened: for kAuto,
// the X display's, or the Wayland one's when there is no $DISPLAY.
std::unique_ptr<Display> Open(const Options& options);

}  // namespace display
