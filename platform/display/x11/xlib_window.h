#pragma once

#include <cstdint>
#include <memory>

#include "back_buffer.h"
#include "client.h"
#include "display/display.h"
#include "display/metrics.h"
#include "xlib.h"

namespace display::x11 {

// Requests carry sizes in 16 bits, and the server holds windows of 1 to
// kLargestSide pixels a side.
inline bool FitsARequest(Size size) {
  return size.width >= 1 && size.height >= 1 && size.width <= kLargestSide &&
         size.height <= kLargestSide;
}

// A top-level window whose client area shows its back buffer.
class XlibWindow final : public Window {
 public:
  // Throws Error when the server refuses the window.
  XlibWindow(std::shared_ptr<Client> server, const WindowSpec& wanted);
  XlibWindow(const XlibWindow&) = delete;
  XlibWindow& operator=(const XlibWindow&) = delete;
  ~XlibWindow() override;

  // One buffer, whatever the caller does with it.
  Surface Pixels(const Rect& drawn, bool erases) override;
  Size ClientSize() const override;
  void Show(ShowState state) override;
  void Hide() override;
  void Present(const Rect& area) override;

  ::Window Id() const { return id_; }
  // A white back buffer for a new size of the client area, over the
  // memory of the last where that is enough.
  void Resize(Size client);
  // Whether a resize took memory that a smaller size leaves unused.
  bool OwesTrim() const { return owesTrim_; }
  // Gives it back, once the sizes have settled.
  void Trim();
  // Another client destroyed it: no request may name it again.
  void Forget() { destroyed_ = true; }

 private:
  Connection& connection() const { return client_->connection; }
  bool Usable() const { return !destroyed_ && !connection().Lost(); }
  void Release();
  // The buffer's pixels, made white first, but for `erased`, if nothing
  // has touched them yet.
  Surface Blanked(const Rect& erased = {});

  std::shared_ptr<Client> client_;
  std::unique_ptr<BackBuffer> buffer_;
  // White from its first use on, not from its making: that comes after the
  // map, while the window manager frames the window, and touching a fresh
  // segment's pages first costs milliseconds.
  bool blank_ = true;
  // Of the buffer's pixels, as the surfaces handed out tell it.
  std::uint64_t generation_ = 1;
  bool owesTrim_ = false;
  ::Window id_ = 0;
  GC gc_ = nullptr;
  bool withdrawn_ = true;
  bool destroyed_ = false;
};

}  // namespace display::x11
