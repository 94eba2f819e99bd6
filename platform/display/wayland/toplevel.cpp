/*
 * Gives a surface its window role, through libdecor's frame or through xdg objects made here, and
 * sends each request to whichever exists. Compositor events only gather: size and bounds land in
 * next_, and the xdg_surface's configure, which ends the sequence, copies them with its serial
 * into asked_. Nothing is answered inside these handlers; that waits for Ack, after the owner has
 * taken asked_.
 */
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

const zxdg_toplevel_decoration_v1_listener Toplevel::kDecorationListener = {
    .configure = &Toplevel::OnDecorationConfigure,
};

Toplevel::Toplevel(const Client& client, wl_surface* surface, const std::string& title, Size ours)
    : surface_(surface) {
  // From here on exactly one path exists: with libdecor the xdg proxies stay null, so later
  // methods test libdecor_ before using them.
  if (client.libdecor) {
    libdecor_.emplace(*client.libdecor, surface, title, ours, asked_);
    return;
  }
  const Connection& connection = client.connection;
  xdgSurface_.reset(xdg_wm_base_get_xdg_surface(connection.WmBase(), surface));
  xdgToplevel_.reset(xdg_surface_get_toplevel(xdgSurface_.get()));
  xdg_surface_add_listener(xdgSurface_.get(), &kSurfaceListener, this);
  xdg_toplevel_add_listener(xdgToplevel_.get(), &kListener, this);
  xdg_toplevel_set_title(xdgToplevel_.get(), title.c_str());
  xdg_toplevel_set_app_id(xdgToplevel_.get(), std::string(base::kProgramName).c_str());
  if (zxdg_decoration_manager_v1* manager = connection.DecorationManager()) {
    decoration_.reset(
        zxdg_decoration_manager_v1_get_toplevel_decoration(manager, xdgToplevel_.get()));
    zxdg_toplevel_decoration_v1_add_listener(decoration_.get(), &kDecorationListener, this);
    // A wish only: the compositor answers with the mode it chose, in OnDecorationConfigure.
    zxdg_toplevel_decoration_v1_set_mode(decoration_.get(),
                                         ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
}

// libdecor's frame commits itself, once it has its toplevel.
void Toplevel::Map() {
  if (libdecor_) {
    libdecor_->Map();
  } else {
    wl_surface_commit(surface_);
  }
}

void Toplevel::SetMaximized(bool maximized) {
  if (libdecor_) {
    libdecor_->SetMaximized(maximized);
  } else if (maximized) {
    xdg_toplevel_set_maximized(xdgToplevel_.get());
  } else {
    xdg_toplevel_unset_maximized(xdgToplevel_.get());
  }
}

void Toplevel::SetMinimized() {
  if (!mapped_) {
    minimize_ = true;
  } else if (libdecor_) {
    libdecor_->SetMinimized();
  } else {
    xdg_toplevel_set_minimized(xdgToplevel_.get());
  }
}

void Toplevel::Mapped() {
  mapped_ = true;
  // mapped_ is already true, so the call sends the request instead of noting it again; the
  // exchange clears the note, so a later commit does not minimise a restored window.
  if (std::exchange(minimize_, false)) SetMinimized();
}

// libdecor's configuration lives only in its handler, which answered it.
void Toplevel::Ack(const Configure& configure) {
  if (xdgSurface_) xdg_surface_ack_configure(xdgSurface_.get(), configure.serial);
}

void Toplevel::OnSurfaceConfigure(void* self, xdg_surface*, uint32_t serial) {
  auto& toplevel = *static_cast<Toplevel*>(self);
  // next_ is not cleared, so a configure that brings only a serial repeats the last size and
  // bounds. Of two before a take, the later replaces the earlier, and acknowledging its serial
  // covers both.
  toplevel.next_.serial = serial;
  toplevel.asked_.configure = toplevel.next_;
}

void Toplevel::OnConfigure(void* self, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  static_cast<Toplevel*>(self)->next_.size = SizeFrom(width, height);
}

void Toplevel::OnClose(void* self, xdg_toplevel*) {
  static_cast<Toplevel*>(self)->asked_.close = true;
}

void Toplevel::OnDecorationConfigure(void* self, zxdg_toplevel_decoration_v1*, uint32_t mode) {
  if (mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE) {
    static_cast<Toplevel*>(self)->asked_.clientFrames = true;
  }
}

void Toplevel::OnBounds(void* self, xdg_toplevel*, int32_t width, int32_t height) {
  const Size bounds = SizeFrom(width, height);
  // Bounds of 0x0 mean unknown in xdg-shell, so they leave next_.bounds as it was.
  if (bounds.width > 0 && bounds.height > 0) static_cast<Toplevel*>(self)->next_.bounds = bounds;
}

}  // namespace display::wayland
