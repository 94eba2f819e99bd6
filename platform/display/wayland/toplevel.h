#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "connection.h"
#include "decorations.h"
#include "display/rect.h"
#include "proxy.h"

namespace display::wayland {

// What a configure sequence asks; a side of 0 is left to the client.
struct Configure {
  std::uint32_t serial = 0;
  Size size{};
  std::optional<Size> bounds;  // the most the window should take, if said
};

// The roles that make a surface a top-level window, while it is shown.
class Toplevel {
 public:
  Toplevel(const Connection& connection, wl_surface* surface, const std::string& title);
  Toplevel(const Toplevel&) = delete;
  Toplevel& operator=(const Toplevel&) = delete;

  void SetMaximized(bool maximized);
  void SetMinimized();
  void Ack(std::uint32_t serial);

  // The last configure since the previous take; those before it are
  // superseded and need no answer.
  std::optional<Configure> TakeConfigure();
  bool TakeClose();

 private:
  static void OnSurfaceConfigure(void* self, xdg_surface*, uint32_t serial);
  static void OnConfigure(void* self, xdg_toplevel*, int32_t width, int32_t height, wl_array*);
  static void OnClose(void* self, xdg_toplevel*);
  static void OnBounds(void* self, xdg_toplevel*, int32_t width, int32_t height);
  // Never sent: the version bound is older.
  static void OnCapabilities(void*, xdg_toplevel*, wl_array*) {}

  static const xdg_surface_listener kSurfaceListener;
  static const xdg_toplevel_listener kListener;

  Proxy<xdg_surface> surface_;
  Proxy<xdg_toplevel> toplevel_;
  Decorations decorations_;  // after the toplevel: it goes first
  Configure next_;           // gathering until the surface's configure
  std::optional<Configure> done_;
  bool close_ = false;
};

}  // namespace display::wayland
