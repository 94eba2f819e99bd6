#pragma once

#include <vector>

#include "display/display.h"
#include "display/surface.h"

namespace display {

class OffscreenWindow;

// The live windows of one offscreen display, oldest first.
using WindowList = std::vector<OffscreenWindow*>;

// A window on the in-memory screen. It is on its display's list from birth
// to destruction, so the display never sees a dead window; if the display
// goes first it detaches its windows, which then live on as plain buffers.
// Like an X server's window, it is exposed whole when it comes on the
// screen and when it grows to the screen's size; with no window manager to
// wait for, it is shown at once.
class OffscreenWindow final : public Window {
 public:
  OffscreenWindow(WindowList& live, Size client, Size screen);
  OffscreenWindow(const OffscreenWindow&) = delete;
  OffscreenWindow& operator=(const OffscreenWindow&) = delete;
  ~OffscreenWindow() override;

  // One buffer, whatever the caller does with it.
  Surface Pixels(const Rect&, bool) override { return bitmap_.View(); }
  Size ClientSize() const override { return {bitmap_.Width(), bitmap_.Height()}; }
  void Show(ShowState state) override;
  void Hide() override { onScreen_ = false; }
  void Present(const Rect&) override { ++presents_; }

  int Presents() const { return presents_; }
  void Detach() { live_ = nullptr; }

  // What is waiting to be reported, each once.
  bool TakeResize();
  bool TakeShown();
  const Rect& PendingExposure() const { return exposed_; }
  Rect TakeExposure();

 private:
  WindowList* live_;
  Size screen_;
  Bitmap bitmap_;
  int presents_ = 0;
  bool onScreen_ = false;  // shown, and not minimised
  bool resized_ = false;
  bool shown_ = false;  // came on the screen since the last report
  Rect exposed_;
};

}  // namespace display
