#pragma once

#include <memory>

#include "client.h"
#include "display/display.h"

namespace display::wayland {

class WaylandDisplay final : public Display {
 public:
  // Throws Error naming the compositor when it cannot be used.
  explicit WaylandDisplay(const Options& options);

  // 96 a scale, unless asked for.
  int Dpi() const override;
  // Logical pixels, as the window system asks for its default size in.
  Size ScreenSize() const override;
  std::unique_ptr<Window> CreateWindow(const WindowSpec& wanted) override;
  bool Dispatch(EventSink& sink, bool wait) override;
  void Sync() override;

 private:
  // Waiting, no longer than the sizes take to settle while a window owes
  // memory back, which it then gives.
  void Read(bool wait);
  int Report(EventSink& sink);

  std::shared_ptr<Client> client_;
  int dpi_;  // 0: the scale's
};

}  // namespace display::wayland
