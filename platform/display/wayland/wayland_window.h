#pragma once

#include "protocols.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "buffers.h"
#include "client.h"
#include "display/display.h"
#include "proxy.h"
#include "toplevel.h"

namespace display::wayland {

// A toplevel whose buffers are its client area, the logical size times the
// scale, so that one device pixel is one pixel of the output: a fractional
// scale through a viewport at the logical size, where the compositor offers
// both, else an integer one as the buffer's scale.
class WaylandWindow final : public Window {
 public:
  // Throws Error when there is no memory for its pixels.
  WaylandWindow(std::shared_ptr<Client> client, const WindowSpec& wanted);
  WaylandWindow(const WaylandWindow&) = delete;
  WaylandWindow& operator=(const WaylandWindow&) = delete;
  ~WaylandWindow() override;

  Surface Pixels(const Rect& drawn, bool erases) override;
  Size ClientSize() const override { return buffers_.GetSize(); }
  void Show(ShowState state) override;
  void Hide() override;
  void Present(const Rect& area) override;

  // Tells `sink` what the last dispatch brought, the last configure only.
  // Returns how many events it delivered.
  int Report(EventSink& sink);
  // Whether a resize may have left memory that the size does not need,
  // and giving it back, once the sizes have settled.
  bool OwesTrim() const { return buffers_.OwesTrim(); }
  void Trim() { buffers_.Trim(); }

 private:
  static void OnEnter(void* self, wl_surface*, wl_output* output);
  static void OnLeave(void* self, wl_surface*, wl_output* output);
  static void OnFrame(void* self, wl_callback*, uint32_t);
  static void OnPreferredScale(void* self, wp_fractional_scale_v1*, uint32_t scale120);

  static const wl_surface_listener kSurfaceListener;
  static const wl_callback_listener kFrameListener;
  static const wp_fractional_scale_v1_listener kScaleListener;

  Connection& connection() const { return client_->connection; }
  int Apply(const Configure& configure, EventSink& sink);
  // The toplevel made again in libdecor's frame, where the compositor
  // leaves the frame to us and libdecor can draw it; true if it was.
  bool FrameItOurselves();
  // A new toplevel, as the window is shown.
  void MakeToplevel();
  int FollowScale(EventSink& sink);
  // The scale it should be drawn at now, in 120ths; 0 while none is known.
  int WantedScale();
  int ReportShown(EventSink& sink);
  // New buffers when the size in pixels changes; true if it did.
  bool Resize(Size logical, int scale120);
  void Commit();
  void SetScale();

  std::shared_ptr<Client> client_;
  std::string caption_;
  Proxy<wl_surface> surface_;
  Proxy<wp_viewport> viewport_;              // with a fractional scale
  Proxy<wp_fractional_scale_v1> preferred_;  // after the viewport: it goes first
  int preferred120_ = 0;                     // the compositor's, once said
  std::optional<Toplevel> toplevel_;         // while shown
  ShowState state_ = ShowState::kNormal;     // the last asked
  Buffers buffers_;
  Size logical_;
  int scale120_;
  int committedScale_ = 1;           // the buffer scale, without a viewport
  Size committedLogical_;            // the viewport's destination
  Size chosen_;                      // when the compositor leaves the size to us
  std::set<std::uint32_t> entered_;  // the outputs it is on, by name
  bool configured_ = false;          // since it was last shown
  bool acked_ = false;               // a configure waits for its commit
  bool shown_ = false;               // reported since it was last shown
  bool answered_ = false;            // a committed buffer's frame callback came
  Rect damage_;                      // presented, not yet committed
  Proxy<wl_callback> frame_;
};

}  // namespace display::wayland
