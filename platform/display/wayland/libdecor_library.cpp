#include "libdecor_library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace display::wayland {
namespace {

template <typename Function>
void Find(void* handle, const std::string& soname, const char* name, Function& function) {
  void* symbol = ::dlsym(handle, name);
  if (symbol == nullptr) throw std::runtime_error(soname + " has no " + name);
  function = reinterpret_cast<Function>(symbol);
}

}  // namespace

// One name gives both the symbol and the member, whose type is the
// declaration's, so that no function can land in the wrong slot.
#define VARNHOLT_FIND(name) Find(handle_.get(), soname, "libdecor_" #name, functions_.name)

LibdecorLibrary::LibdecorLibrary(const std::string& soname)
    : handle_(::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_) throw std::runtime_error(::dlerror());  // names the library
  Find(handle_.get(), soname, "libdecor_new", functions_.new_);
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

void LibdecorLibrary::Close::operator()(void* handle) const {
  ::dlclose(handle);
}

}  // namespace display::wayland
