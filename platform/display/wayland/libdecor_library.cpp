#include "libdecor_library.h"

namespace display::wayland {

// One name gives both the symbol and the member.
#define VARNHOLT_FIND(name) base::FindSymbol(handle_, soname, "libdecor_" #name, functions_.name)

LibdecorLibrary::LibdecorLibrary(const std::string& soname) : handle_(base::OpenLibrary(soname)) {
  base::FindSymbol(handle_, soname, "libdecor_new", functions_.new_);
  VARNHOLT_FIND(unref);
  VARNHOLT_FIND(dispatch);
  VARNHOLT_FIND(decorate);
  VARNHOLT_FIND(frame_unref);
  VARNHOLT_FIND(frame_set_title);
  VARNHOLT_FIND(frame_set_app_id);
  VARNHOLT_FIND(frame_set_maximized);
  VARNHOLT_FIND(frame_unset_maximized);
  VARNHOLT_FIND(frame_set_minimized);
  VARNHOLT_FIND(frame_map);
  VARNHOLT_FIND(frame_commit);
  VARNHOLT_FIND(frame_get_xdg_toplevel);
  VARNHOLT_FIND(state_new);
  VARNHOLT_FIND(state_free);
  VARNHOLT_FIND(configuration_get_content_size);
}

#undef VARNHOLT_FIND

}  // namespace display::wayland
