#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends.h"
#include "display/display.h"
#include "display/offscreen.h"
#include "offscreen_window.h"

namespace display {

namespace {

constexpr Size kScreen{1024, 768};
constexpr int kDpi = 96;

// An in-memory screen. Once the program is idle after start-up, it writes the
// screenshot and asks every window to close, as a user would; waiting after
// that, with nothing left to report, is an error instead of a hang.
class OffscreenDisplay final : public Display {
 public:
  explicit OffscreenDisplay(const Options& options)
      : screen_{std::max(kScreen.width, options.size.width),
                std::max(kScreen.height, options.size.height)},
        dpi_(options.dpi > 0 ? options.dpi : kDpi),
        screenshot_(options.screenshot) {}
  OffscreenDisplay(const OffscreenDisplay&) = delete;
  OffscreenDisplay& operator=(const OffscreenDisplay&) = delete;
  ~OffscreenDisplay() override {
    for (OffscreenWindow* window : live_) window->Detach();
  }

  int Dpi() const override { return dpi_; }
  Size ScreenSize() const override { return screen_; }

  std::unique_ptr<Window> CreateWindow(const WindowSpec& spec) override {
    if (spec.client.width < 0 || spec.client.height < 0) {
      throw Error("offscreen display: bad window size " + std::to_string(spec.client.width) + "x" +
                  std::to_string(spec.client.height));
    }
    return std::make_unique<OffscreenWindow>(live_, ++made_, spec.client, screen_);
  }

  void Dispatch(EventSink& sink, bool wait) override {
    if (DeliverResizes(sink) || !wait) return;
    if (live_.empty()) throw Error("offscreen display: nothing left to wait for");
    WriteScreenshot();
    if (!RequestClose(sink)) throw Error("offscreen display: nothing left to wait for");
  }

 private:
  static constexpr int kFirstWindow = 1;

  OffscreenWindow* Find(int id) const {
    const auto found = std::ranges::find(live_, id, &OffscreenWindow::Id);
    return found == live_.end() ? nullptr : *found;
  }

  // The sink may destroy or make windows, so the list is searched afresh
  // after every event.
  bool DeliverResizes(EventSink& sink) {
    bool delivered = false;
    while (OffscreenWindow* window = NextResized()) {
      sink.Resized(*window, window->ClientSize());
      delivered = true;
    }
    return delivered;
  }

  OffscreenWindow* NextResized() {
    for (OffscreenWindow* window : live_) {
      if (window->TakeResize()) return window;
    }
    return nullptr;
  }

  void WriteScreenshot() {
    if (screenshot_.empty() || screenshot_written_) return;
    OffscreenWindow* first = Find(kFirstWindow);
    if (first == nullptr) {
      throw Error("offscreen display: the window to take a screenshot of is gone");
    }
    WritePng(first->Pixels(), screenshot_);
    screenshot_written_ = true;
  }

  // False when every window has been asked already.
  bool RequestClose(EventSink& sink) {
    std::vector<int> asked;
    for (OffscreenWindow* window : live_) {
      if (window->TakeCloseRequest()) asked.push_back(window->Id());
    }
    // Closing one window may destroy others.
    for (int id : asked) {
      if (OffscreenWindow* window = Find(id)) sink.CloseRequested(*window);
    }
    return !asked.empty();
  }

  Size screen_;
  int dpi_;
  std::string screenshot_;
  bool screenshot_written_ = false;
  int made_ = 0;
  WindowList live_;
};

}  // namespace

std::unique_ptr<Display> OpenOffscreen(const Options& options) {
  return std::make_unique<OffscreenDisplay>(options);
}

int PresentCount(const Window& window) {
  const auto* offscreen = dynamic_cast<const OffscreenWindow*>(&window);
  if (offscreen == nullptr) throw std::invalid_argument("not a window of the offscreen display");
  return offscreen->Presents();
}

}  // namespace display
