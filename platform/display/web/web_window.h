#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "canvas.h"
#include "display/display.h"
#include "display/surface.h"

namespace display {

class WebWindow;

// What one page display shares with its windows: the live ones, oldest
// first, and whom to tell when the page brought something.
struct PageWindows {
  std::vector<WebWindow*> live;
  std::function<void()> handler;
};

// A window that is a canvas filling the page. Its size is the canvas's in
// device pixels, whatever was asked: the page decides it, as a tiling
// compositor would. What the page reports waits here for the display's next
// Dispatch; each report then wakes the run. Like the offscreen display's
// windows, it is exposed whole when it comes on the page.
class WebWindow final : public Window, public page::CanvasOwner {
 public:
  // Throws Error when there is no memory for the canvas's pixels.
  WebWindow(PageWindows& windows, const WindowSpec& spec);
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;
  ~WebWindow() override;

  Surface Pixels(const Rect&, bool) override { return bitmap_.View(); }
  Size ClientSize() const override { return {bitmap_.Width(), bitmap_.Height()}; }
  void Show(ShowState state) override;
  void Hide() override;
  void Present(const Rect& area) override;

  void CanvasResized(Size size) override;
  void PageHidden() override;

  void Detach() { windows_ = nullptr; }

  // What is waiting to be reported, each once. A size there was no memory
  // for is the display's failure.
  bool TakeResize();
  bool TakeShown();
  const Rect& PendingExposure() const { return exposed_; }
  Rect TakeExposure();
  bool TakeCloseRequest();
  const Size* Unmade() const { return unmade_ ? &*unmade_ : nullptr; }

 private:
  void Resize(Size size);
  void Wake() const;

  PageWindows* windows_;
  Bitmap bitmap_;
  // The canvas's bytes for what is presented, as large as the window, so
  // that presenting never allocates; each present writes what it puts.
  std::unique_ptr<std::uint32_t[]> rgba_;
  bool onPage_ = false;
  bool resized_ = false;
  bool shown_ = false;
  bool closeRequested_ = false;
  Rect exposed_;
  std::optional<Size> unmade_;
};

}  // namespace display
