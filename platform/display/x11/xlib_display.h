#pragma once

#include <memory>
#include <vector>

#include "client.h"
#include "display/display.h"
#include "xlib.h"

namespace display::x11 {

class XlibWindow;

class XlibDisplay final : public Display {
 public:
  // Throws Error naming the display when it cannot be used.
  explicit XlibDisplay(const Options& options);

  int Dpi() const override { return dpi_; }
  Size ScreenSize() const override;
  std::unique_ptr<Window> CreateWindow(const WindowSpec& wanted) override;
  bool Dispatch(EventSink& sink, bool wait) override;
  void Sync() override;

 private:
  struct Resize {
    ::Window id;
    Size client;
  };
  // What one Dispatch has gathered: only the last size of a burst counts.
  struct Batch {
    std::vector<Resize> resizes;
    std::vector<::Window> mapped;
    int delivered = 0;
  };

  XlibWindow* Find(::Window id) const;
  void Wait();
  void Read(EventSink& sink, Batch& batch);
  void Take(EventSink& sink, Batch& batch);
  // Whether a size in the batch is larger than its window, either way.
  bool Grows(const Batch& batch) const;
  void Translate(const XEvent& event, EventSink& sink, Batch& batch);
  void OnClientMessage(const XClientMessageEvent& message, XlibWindow& window, EventSink& sink,
                       Batch& batch);
  void ApplyResizes(Batch& batch, EventSink& sink);
  void ReportMapped(Batch& batch, EventSink& sink);

  std::shared_ptr<Client> client_;
  int dpi_;
};

}  // namespace display::x11
