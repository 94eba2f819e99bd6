#include "toplevel.h"

#include <utility>

#include "base/identity.h"
#include "compositor_numbers.h"

namespace display::wayland {

const xdg_surface_listener Toplevel::kSurfaceListener = {
    .configure = &Toplevel::OnSurfaceConfigure,
};

const xdg_toplevel_listener Toplevel::kListener = {
    .configure = &Toplevel::OnConfigure,
    .close = &Toplevel::OnClose,
    .configure_bounds = &Toplevel::OnBounds,
    .wm_capabilities = &Toplevel::OnCapabilities,
};

Toplevel::Toplevel(const Connection& connection, wl_surface* surface, const std::string& title)
    : surface_(xdg_wm_base_get_xdg_surface(connection.WmBase(), surface)),
      toplevel_(xdg_surface_get_toplevel(surface_.get())),
      decorations_(connection, toplevel_.get()) {
  xdg_surface_add_listener(surface_.get(), &kSurfaceListener, this);
  xdg_toplevel_add_listener(toplevel_.get(), &kListener, this);
  xdg_toplevel_set_title(toplevel_.get(), title.c_str());
  xdg_toplevel_set_app_id(toplevel_.get(), std::string(base::kProgramName).c_str());
}

void Toplevel::SetMaximized(bool maximized) {
  if (maximized) {
    xdg_toplevel_set_maximized(toplevel_.get());
  } else {
    xdg_toplevel_unset_maximized(toplevel_.get());
  }
}

void Toplevel::SetMinimized() {
  xdg_toplevel_set_minimized(toplevel_.get());
}

void Toplevel::Ack(std::uint32_t serial) {
  xdg_surface_ack_configure(surface_.get(), serial);
}

std::optional<Configure> Toplevel::TakeConfigure() {
  return std::exchange(done_, std::nullopt);
}

bool Toplevel::TakeClose() {
  return std::exchange(close_, false);
}

void Toplevel::OnSurfaceConfigure(void* self, xdg_surface*, uint32_t serial) {
  auto& toplevel = *static_cast<Toplevel*>(self);
  toplevel.next_.serial = serial;
  toplevel.done_ = toplevel.next_;
}

void Toplevel::OnConfigure(void* self, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  static_cast<Toplevel*>(self)->next_.size = SizeFrom(width, height);
}

void Toplevel::OnClose(void* self, xdg_toplevel*) {
  static_cast<Toplevel*>(self)->close_ = true;
}

void Toplevel::OnBounds(void* self, xdg_toplevel*, int32_t width, int32_t height) {
  const Size bounds = SizeFrom(width, height);
  if (bounds.width > 0 && bounds.height > 0) static_cast<Toplevel*>(self)->next_.bounds = bounds;
}

}  // namespace display::wayland
