/*
 * Gives each kind of protocol object a Destroy overload and a unique_ptr whose deleter picks the
 * overload by the pointer's type. The owner decides the order in which objects go, which some of
 * the protocols prescribe.
 */
#pragma once

#include "protocols.h"

#include <memory>

// Owned protocol objects: each goes with the request that ends it.
namespace display::wayland {

// Objects made on this connection must go before it, as destroying them still uses it.
inline void Destroy(wl_display* display) {
  wl_display_disconnect(display);
}
inline void Destroy(wl_registry* registry) {
  wl_registry_destroy(registry);
}
inline void Destroy(wl_callback* callback) {
  wl_callback_destroy(callback);
}
inline void Destroy(wl_compositor* compositor) {
  wl_compositor_destroy(compositor);
}
inline void Destroy(wl_shm* shm) {
  wl_shm_destroy(shm);
}
inline void Destroy(wl_shm_pool* pool) {
  wl_shm_pool_destroy(pool);
}
inline void Destroy(wl_buffer* buffer) {
  wl_buffer_destroy(buffer);
}
inline void Destroy(wl_surface* surface) {
  wl_surface_destroy(surface);
}
inline void Destroy(wl_output* output) {
  // Release is a request that outputs bound below version 3 do not have; for those only the proxy
  // on our side is freed.
  if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(output);
  } else {
    wl_output_destroy(output);
  }
}
inline void Destroy(xdg_wm_base* base) {
  xdg_wm_base_destroy(base);
}
// Its toplevel must be destroyed first, and the xdg_wm_base after it: xdg-shell makes either other
// order a protocol error.
inline void Destroy(xdg_surface* surface) {
  xdg_surface_destroy(surface);
}
inline void Destroy(xdg_toplevel* toplevel) {
  xdg_toplevel_destroy(toplevel);
}
inline void Destroy(zxdg_decoration_manager_v1* manager) {
  zxdg_decoration_manager_v1_destroy(manager);
}
// Goes before its toplevel, or the compositor raises a protocol error.
inline void Destroy(zxdg_toplevel_decoration_v1* decoration) {
  zxdg_toplevel_decoration_v1_destroy(decoration);
}
inline void Destroy(zxdg_output_manager_v1* manager) {
  zxdg_output_manager_v1_destroy(manager);
}
inline void Destroy(zxdg_output_v1* output) {
  zxdg_output_v1_destroy(output);
}
inline void Destroy(wp_viewporter* viewporter) {
  wp_viewporter_destroy(viewporter);
}
inline void Destroy(wp_viewport* viewport) {
  wp_viewport_destroy(viewport);
}
inline void Destroy(wp_fractional_scale_manager_v1* manager) {
  wp_fractional_scale_manager_v1_destroy(manager);
}
inline void Destroy(wp_fractional_scale_v1* scale) {
  wp_fractional_scale_v1_destroy(scale);
}

// The overloads must stand above this: the argument types are global, so a Destroy declared
// further down in this namespace would not be found.
struct ProxyDeleter {
  template <typename T>
  void operator()(T* proxy) const {
    Destroy(proxy);
  }
};

// unique_ptr skips the deleter when null, so the overloads need no check.
template <typename T>
using Proxy = std::unique_ptr<T, ProxyDeleter>;

}  // namespace display::wayland
