/*
 * Implements a display that lives in memory only. Windows enter themselves in live_ when made and
 * leave it when destroyed, while showing or resizing one merely marks it. Dispatch turns those
 * marks into sink calls, all resizes first, then shown windows, then exposures, so that a sink
 * knows a window's size before it is asked to paint it.
 */
#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "backends.h"
#include "display/display.h"
#include "display/metrics.h"
#include "display/offscreen.h"
#include "offscreen_window.h"

namespace display {

namespace {

constexpr Size kScreen{1024, 768};

// An in-memory screen: nobody but the program changes it, so it has nothing
// to report but what the program's own requests caused.
class OffscreenDisplay final : public Display {
 public:
  // Each side grows on its own to hold the size asked for: 1600x600 gives a screen of 1600x768.
  explicit OffscreenDisplay(const Options& options)
      : screen_{std::max(kScreen.width, options.size.width),
                std::max(kScreen.height, options.size.height)},
        dpi_(options.dpi > 0 ? options.dpi : kDefaultDpi) {}
  OffscreenDisplay(const OffscreenDisplay&) = delete;
  OffscreenDisplay& operator=(const OffscreenDisplay&) = delete;
  // Windows belong to their callers and may outlive the display, so each is cut loose before the
  // list they point to is gone.
  ~OffscreenDisplay() override {
    for (OffscreenWindow* window : live_) window->Detach();
  }

  int Dpi() const override { return dpi_; }
  Size ScreenSize() const override { return screen_; }

  std::unique_ptr<Window> CreateWindow(const WindowSpec& spec) override {
    // Zero is allowed; a negative side is refused before any pixels are allocated for it.
    if (spec.client.width < 0 || spec.client.height < 0) {
      throw Error("offscreen display: bad window size " + std::to_string(spec.client.width) + "x" +
                  std::to_string(spec.client.height));
    }
    try {
      return std::make_unique<OffscreenWindow>(live_, spec.client, screen_);
    } catch (const std::bad_alloc&) {
      throw OutOfMemoryFor(spec.client);
    }
  }

  // Its windows' pixels are the screen's as soon as Present returns.
  void Sync() override {}

  // Waiting would never end, so it does not wait.
  bool Dispatch(EventSink& sink, bool) override {
    bool delivered = false;
    // A resize caused by a later Shown or Exposed handler waits for the next Dispatch, since this
    // loop is over by then.
    while (OffscreenWindow* window = NextResized()) {
      sink.Resized(*window, window->ClientSize());
      delivered = true;
    }
    while (OffscreenWindow* window = NextShown()) {
      sink.Shown(*window);
      delivered = true;
    }
    while (OffscreenWindow* window = NextExposed()) {
      // The area is taken before the sink runs, so what its handler exposes anew stays pending and
      // is delivered by a further turn.
      sink.Exposed(*window, window->TakeExposure());
      delivered = true;
    }
    return delivered;
  }

 private:
  // The sink may destroy or make windows, so the list is searched afresh
  // after every event.
  OffscreenWindow* NextResized() {
    // The test itself clears the mark. The search stops at the first hit, so windows behind it
    // keep theirs for the next turn.
    const auto found = std::find_if(live_.begin(), live_.end(),
                                    [](OffscreenWindow* window) { return window->TakeResize(); });
    return found == live_.end() ? nullptr : *found;
  }

  OffscreenWindow* NextShown() {
    const auto found = std::find_if(live_.begin(), live_.end(),
                                    [](OffscreenWindow* window) { return window->TakeShown(); });
    return found == live_.end() ? nullptr : *found;
  }

  // Unlike the two above, this only looks; Dispatch must take the exposure, or the loop would find
  // the same window forever.
  OffscreenWindow* NextExposed() {
    const auto found = std::find_if(live_.begin(), live_.end(), [](OffscreenWindow* window) {
      return !window->PendingExposure().Empty();
    });
    return found == live_.end() ? nullptr : *found;
  }

  Size screen_;
  int dpi_;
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
