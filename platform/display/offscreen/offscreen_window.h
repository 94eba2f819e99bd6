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
class OffscreenWindow final : public Window {
 public:
  OffscreenWindow(WindowList& live, int id, Size client, Size screen);
  OffscreenWindow(const OffscreenWindow&) = delete;
  OffscreenWindow& operator=(const OffscreenWindow&) = delete;
  ~OffscreenWindow() override;

  Surface Pixels() override { return bitmap_.View(); }
  Size ClientSize() const override { return {bitmap_.Width(), bitmap_.Height()}; }
  void Show(ShowState state) override;
  // Nothing on an in-memory screen tells a hidden window from a shown one.
  void Hide() override {}
  void Present(const Rect&) override { ++presents_; }

  int Id() const { return id_; }
  int Presents() const { return presents_; }
  void Detach() { live_ = nullptr; }

  // Each true once: after a size change, and before the first close request.
  bool TakeResize();
  bool TakeCloseRequest();

 private:
  WindowList* live_;
  int id_;
  Size screen_;
  Bitmap bitmap_;
  int presents_ = 0;
  bool resized_ = false;
  bool close_requested_ = false;
};

}  // namespace display
