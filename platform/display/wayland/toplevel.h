#pragma once

#include "protocols.h"

#include <optional>
#include <string>
#include <utility>

#include "asked.h"
#include "client.h"
#include "display/rect.h"
#include "libdecor_frame.h"
#include "proxy.h"

namespace display::wayland {

// A surface made a top-level window while it is shown: our own
// xdg_toplevel, with the compositor's frame where it draws one, or, where
// it draws none and libdecor can, libdecor's frame, which makes the
// xdg_toplevel itself and draws around the surface in subsurfaces of its
// own. Either way the surface stays the client area alone.
class Toplevel {
 public:
  // `ours` is the size a configure of 0x0 leaves the window at.
  Toplevel(const Client& client, wl_surface* surface, const std::string& title, Size ours);
  Toplevel(const Toplevel&) = delete;
  Toplevel& operator=(const Toplevel&) = delete;

  // The first commit, without a buffer: it asks for the first configure.
  void Map();
  void SetMaximized(bool maximized);
  // Sent once a buffer has mapped the window: a compositor drops it
  // earlier.
  void SetMinimized();
  // A buffer has been committed, which maps the window.
  void Mapped();
  // Answers `configure`, the last one taken; the next commit applies it.
  void Ack(const Configure& configure);

  // What the compositor has asked since the last take.
  Asked Take() { return std::exchange(asked_, {}); }

 private:
  static void OnSurfaceConfigure(void* self, xdg_surface*, uint32_t serial);
  static void OnConfigure(void* self, xdg_toplevel*, int32_t width, int32_t height, wl_array*);
  static void OnClose(void* self, xdg_toplevel*);
  static void OnBounds(void* self, xdg_toplevel*, int32_t width, int32_t height);
  // Never sent: the version bound is older.
  static void OnCapabilities(void*, xdg_toplevel*, wl_array*) {}
  static void OnDecorationConfigure(void* self, zxdg_toplevel_decoration_v1*, uint32_t mode);

  static const xdg_surface_listener kSurfaceListener;
  static const xdg_toplevel_listener kListener;
  static const zxdg_toplevel_decoration_v1_listener kDecorationListener;

  wl_surface* surface_;
  Asked asked_;
  Configure next_;  // gathering until the surface's configure
  // Ours, or else libdecor's.
  Proxy<xdg_surface> xdgSurface_;
  Proxy<xdg_toplevel> xdgToplevel_;
  Proxy<zxdg_toplevel_decoration_v1> decoration_;  // after the toplevel: it goes first
  std::optional<LibdecorFrame> libdecor_;
  bool mapped_ = false;
  bool minimize_ = false;  // asked for before it was mapped
};

}  // namespace display::wayland
