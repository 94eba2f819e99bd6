/*
 * Reroutes libwayland's function names to the table of the library loaded at run time. The order
 * matters: the table's header comes first and brings in the core declarations under their real
 * names, then the macros are defined, and only then come the protocol headers, whose inline
 * requests expand to the loaded functions. With the protocol headers first, those requests would
 * call the linked names instead.
 */
#pragma once

// What the back end includes in place of <wayland-client.h>, before any
// other Wayland header: from here on, the library's functions are the
// loaded library's, for our code and the scanner's inline requests alike.
#ifdef WAYLAND_CLIENT_PROTOCOL_H
#error "libwayland.h comes before any other Wayland header"
#endif

#include "libwayland_functions.h"

// Goes to our own function, since the table holds only the array form, which needs the arguments
// gathered first.
#define wl_proxy_marshal_flags(...) ::display::wayland::MarshalFlags(__VA_ARGS__)
// From here on a call goes through Libwayland(), so the first one loads the library and may throw.
// The macros take arguments, so a name without parentheses after it is not replaced.
#define wl_proxy_get_version(...) ::display::wayland::Libwayland().proxy_get_version(__VA_ARGS__)
#define wl_proxy_add_listener(...) ::display::wayland::Libwayland().proxy_add_listener(__VA_ARGS__)
#define wl_proxy_set_user_data(...) \
  ::display::wayland::Libwayland().proxy_set_user_data(__VA_ARGS__)
#define wl_proxy_get_user_data(...) \
  ::display::wayland::Libwayland().proxy_get_user_data(__VA_ARGS__)
#define wl_proxy_destroy(...) ::display::wayland::Libwayland().proxy_destroy(__VA_ARGS__)
#define wl_display_connect(...) ::display::wayland::Libwayland().display_connect(__VA_ARGS__)
#define wl_display_disconnect(...) ::display::wayland::Libwayland().display_disconnect(__VA_ARGS__)
#define wl_display_get_fd(...) ::display::wayland::Libwayland().display_get_fd(__VA_ARGS__)
#define wl_display_flush(...) ::display::wayland::Libwayland().display_flush(__VA_ARGS__)
#define wl_display_prepare_read(...) \
  ::display::wayland::Libwayland().display_prepare_read(__VA_ARGS__)
#define wl_display_cancel_read(...) \
  ::display::wayland::Libwayland().display_cancel_read(__VA_ARGS__)
#define wl_display_read_events(...) \
  ::display::wayland::Libwayland().display_read_events(__VA_ARGS__)
#define wl_display_dispatch_pending(...) \
  ::display::wayland::Libwayland().display_dispatch_pending(__VA_ARGS__)
#define wl_display_get_error(...) ::display::wayland::Libwayland().display_get_error(__VA_ARGS__)
#define wl_display_get_protocol_error(...) \
  ::display::wayland::Libwayland().display_get_protocol_error(__VA_ARGS__)
#define wl_log_set_handler_client(...) \
  ::display::wayland::Libwayland().log_set_handler_client(__VA_ARGS__)

#include <wayland-client.h>

#include "fractional-scale-v1-client.h"
#include "viewporter-client.h"
#include "xdg-decoration-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"
#include "xdg-shell-client.h"
