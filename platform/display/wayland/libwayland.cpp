#include "libwayland.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace display::wayland {
namespace {

// The library's own bound on a message's arguments.
constexpr int kMostArguments = 20;

// Every interface the back end sends requests on. A proxy tells only its
// interface's name; the signatures are ours, from the same XML.
constexpr std::array kInterfaces = {
    &wl_display_interface,
    &wl_registry_interface,
    &wl_compositor_interface,
    &wl_surface_interface,
    &wl_callback_interface,
    &wl_shm_interface,
    &wl_shm_pool_interface,
    &wl_buffer_interface,
    &wl_output_interface,
    &xdg_wm_base_interface,
    &xdg_surface_interface,
    &xdg_toplevel_interface,
    &zxdg_decoration_manager_v1_interface,
    &zxdg_toplevel_decoration_v1_interface,
    &zxdg_output_manager_v1_interface,
    &zxdg_output_v1_interface,
    &wp_viewporter_interface,
    &wp_viewport_interface,
    &wp_fractional_scale_manager_v1_interface,
    &wp_fractional_scale_v1_interface,
};

const wl_message& RequestOf(wl_proxy* proxy, uint32_t opcode) {
  const char* name = Libwayland().proxy_get_class(proxy);
  for (const wl_interface* interface : kInterfaces) {
    if (std::strcmp(interface->name, name) == 0 &&
        opcode < static_cast<uint32_t>(interface->method_count)) {
      return interface->methods[opcode];
    }
  }
  // Only a request this file was not told about: a fault of the back end's,
  // found by its first run.
  std::fprintf(stderr, "varnholt-demo: no signature for request %u of %s\n", opcode, name);
  std::abort();
}

}  // namespace

#define VARNHOLT_FIND(name) base::FindSymbol(handle_, soname, "wl_" #name, functions_.name)

LibwaylandLibrary::LibwaylandLibrary(const std::string& soname)
    : handle_(base::OpenLibrary(soname)) {
  VARNHOLT_FIND(proxy_marshal_array_flags);
  VARNHOLT_FIND(proxy_get_class);
  VARNHOLT_FIND(proxy_get_version);
  VARNHOLT_FIND(proxy_add_listener);
  VARNHOLT_FIND(proxy_set_user_data);
  VARNHOLT_FIND(proxy_get_user_data);
  VARNHOLT_FIND(proxy_destroy);
  VARNHOLT_FIND(display_connect);
  VARNHOLT_FIND(display_disconnect);
  VARNHOLT_FIND(display_get_fd);
  VARNHOLT_FIND(display_flush);
  VARNHOLT_FIND(display_prepare_read);
  VARNHOLT_FIND(display_cancel_read);
  VARNHOLT_FIND(display_read_events);
  VARNHOLT_FIND(display_dispatch_pending);
  VARNHOLT_FIND(display_get_error);
  VARNHOLT_FIND(display_get_protocol_error);
  VARNHOLT_FIND(log_set_handler_client);
}

#undef VARNHOLT_FIND

// Never closed: what the library keeps for good would then count as lost.
const LibwaylandFunctions& Libwayland() {
  static const LibwaylandLibrary* const library = new LibwaylandLibrary();
  return library->Functions();
}

wl_proxy* MarshalFlags(wl_proxy* proxy, uint32_t opcode, const wl_interface* interface,
                       uint32_t version, uint32_t flags, ...) {
  std::array<wl_argument, kMostArguments> arguments{};
  va_list list;
  va_start(list, flags);
  int count = 0;
  for (const char* type = RequestOf(proxy, opcode).signature; *type != '\0'; ++type) {
    if (count == kMostArguments) break;
    wl_argument& argument = arguments[count];
    switch (*type) {
      case 'i':
        argument.i = va_arg(list, int32_t);
        break;
      case 'u':
        argument.u = va_arg(list, uint32_t);
        break;
      case 'f':
        argument.f = va_arg(list, wl_fixed_t);
        break;
      case 's':
        argument.s = va_arg(list, const char*);
        break;
      case 'o':
      case 'n':
        argument.o = va_arg(list, wl_object*);
        break;
      case 'a':
        argument.a = va_arg(list, wl_array*);
        break;
      case 'h':
        argument.h = va_arg(list, int32_t);
        break;
      default:
        continue;  // '?' and a version's digits qualify what follows
    }
    ++count;
  }
  va_end(list);
  return Libwayland().proxy_marshal_array_flags(proxy, opcode, interface, version, flags,
                                                arguments.data());
}

}  // namespace display::wayland
