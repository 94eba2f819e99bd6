#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "backends.h"
#include "display/display.h"
#include "display/metrics.h"
#include "display/web.h"
#include "web_window.h"

namespace display {
namespace {

// The page: its windows are canvases, its resolution follows the device
// pixel ratio, and it reports what the page's events brought, in the order
// the other displays report it.
class WebDisplay final : public Display {
 public:
  explicit WebDisplay(const Options& options) : dpi_(options.dpi) {}
  WebDisplay(const WebDisplay&) = delete;
  WebDisplay& operator=(const WebDisplay&) = delete;
  ~WebDisplay() override {
    for (WebWindow* window : windows_.live) window->Detach();
  }

  // 144 at 150 %; a ratio the page changes (zooming) shows from the next
  // paint on, which its resize brings.
  int Dpi() const override {
    if (dpi_ > 0) return dpi_;
    const double dpi = std::round(kDefaultDpi * page::DevicePixelRatio());
    return static_cast<int>(std::clamp(dpi, double{kMinDpi}, double{kMaxDpi}));
  }

  Size ScreenSize() const override { return page::ViewportSize(); }

  std::unique_ptr<Window> CreateWindow(const WindowSpec& spec) override {
    return std::make_unique<WebWindow>(windows_, spec);
  }

  void Sync() override {}

  // A page cannot wait: the run takes what the page's events brought from
  // the handler instead, and never asks to wait.
  bool Dispatch(EventSink& sink, bool wait) override {
    bool delivered = false;
    if (const WebWindow* window = Next([](WebWindow& w) { return w.Unmade() != nullptr; })) {
      throw OutOfMemoryFor(*window->Unmade());
    }
    while (WebWindow* window = Next(&WebWindow::TakeResize)) {
      sink.Resized(*window, window->ClientSize());
      delivered = true;
    }
    while (WebWindow* window = Next(&WebWindow::TakeShown)) {
      sink.Shown(*window);
      delivered = true;
    }
    while (WebWindow* window = Next([](WebWindow& w) { return !w.PendingExposure().Empty(); })) {
      sink.Exposed(*window, window->TakeExposure());
      delivered = true;
    }
    while (WebWindow* window = Next(&WebWindow::TakeCloseRequest)) {
      sink.CloseRequested(*window);
      delivered = true;
    }
    if (wait && !delivered) throw Error("a page cannot wait for events");
    return delivered;
  }

  void OnEvent(std::function<void()> handler) { windows_.handler = std::move(handler); }

 private:
  // The sink may destroy or make windows, so the list is searched afresh
  // after every event.
  template <class Pending>
  WebWindow* Next(Pending pending) {
    const auto found =
        std::find_if(windows_.live.begin(), windows_.live.end(),
                     [&](WebWindow* window) { return std::invoke(pending, *window); });
    return found == windows_.live.end() ? nullptr : *found;
  }

  int dpi_;
  PageWindows windows_;
};

}  // namespace

std::unique_ptr<Display> OpenWeb(const Options& options) {
  return std::make_unique<WebDisplay>(options);
}

void OnPageEvent(Display& display, std::function<void()> handler) {
  auto* page = dynamic_cast<WebDisplay*>(&display);
  if (page == nullptr) throw std::invalid_argument("not the page's display");
  page->OnEvent(std::move(handler));
}

}  // namespace display
