#pragma once

#include <framework.h>

#include <chrono>

#include "display/display.h"
#include "framework/session.h"
#include "user/session.h"

namespace bench {

// The program's own application object and main window on a display of our
// choosing, started as the platform starts them: shown normally and painted
// once. Only one can live at a time, as there is one application object.
class ProgramWindow {
 public:
  // Throws std::runtime_error (display::Error among them) when the display
  // cannot be opened or the window does not come up at the size asked.
  explicit ProgramWindow(const display::Options& options);
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;
  ~ProgramWindow();

  display::Window& Screen() const;
  display::Size ScreenSize() { return session_.Display().ScreenSize(); }

  // Invalidates `area`, the whole client area if null, and paints it now.
  void Repaint(const RECT* area);

  // Handles what the display reports until a paint comes of it, as the
  // first Expose of a real window does; false if none within `limit`.
  bool AwaitPaint(std::chrono::milliseconds limit);

  // Handles what the display has reported, painting what it asks.
  void Pump();

  // Returns once the display's server has handled all that was sent.
  void Sync() { session_.Display().Sync(); }

 private:
  framework::Session session_;
  HWND hwnd_;
};

// Options for an offscreen screen that holds a client area of `size`.
display::Options Offscreen(display::Size size);

}  // namespace bench
