#pragma once

#include <wayland-client-core.h>

#include <string>

#include "base/shared_library.h"

namespace display::wayland {

// The libwayland-client functions the back end and the scanner's code call,
// typed as wayland-client-core.h declares them.
struct LibwaylandFunctions {
  decltype(&wl_proxy_marshal_array_flags) proxy_marshal_array_flags;
  decltype(&wl_proxy_get_class) proxy_get_class;
  decltype(&wl_proxy_get_version) proxy_get_version;
  decltype(&wl_proxy_add_listener) proxy_add_listener;
  decltype(&wl_proxy_set_user_data) proxy_set_user_data;
  decltype(&wl_proxy_get_user_data) proxy_get_user_data;
  decltype(&wl_proxy_destroy) proxy_destroy;
  decltype(&wl_display_connect) display_connect;
  decltype(&wl_display_disconnect) display_disconnect;
  decltype(&wl_display_get_fd) display_get_fd;
  decltype(&wl_display_flush) display_flush;
  decltype(&wl_display_prepare_read) display_prepare_read;
  decltype(&wl_display_cancel_read) display_cancel_read;
  decltype(&wl_display_read_events) display_read_events;
  decltype(&wl_display_dispatch_pending) display_dispatch_pending;
  decltype(&wl_display_get_error) display_get_error;
  decltype(&wl_display_get_protocol_error) display_get_protocol_error;
  decltype(&wl_log_set_handler_client) log_set_handler_client;
};

// libwayland-client, loaded when the back end is chosen: linked, it would be
// loaded and relocated, with libffi, at every start of an X11 or offscreen
// run.
class LibwaylandLibrary {
 public:
  // Throws std::runtime_error, one line, when the library or one of its
  // functions cannot be found.
  explicit LibwaylandLibrary(const std::string& soname = "libwayland-client.so.0");

  const LibwaylandFunctions& Functions() const { return functions_; }

 private:
  base::Library handle_;
  LibwaylandFunctions functions_{};
};

// The process's one copy, loaded on first use and kept, as a linked library
// would be; throws as the constructor does, and tries again at the next call.
const LibwaylandFunctions& Libwayland();

// wl_proxy_marshal_flags, which the scanner's code calls: the arguments are
// read by the request's signature, as the library reads them itself, and
// handed on as an array, since a variadic call cannot be forwarded.
wl_proxy* MarshalFlags(wl_proxy* proxy, uint32_t opcode, const wl_interface* interface,
                       uint32_t version, uint32_t flags, ...);

}  // namespace display::wayland
