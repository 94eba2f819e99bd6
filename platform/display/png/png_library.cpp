#include "png_library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace display {

namespace {

template <typename Function>
void Find(void* handle, const std::string& soname, const char* name, Function& function) {
  void* symbol = ::dlsym(handle, name);
  if (symbol == nullptr) throw std::runtime_error(soname + " has no " + name);
  function = reinterpret_cast<Function>(symbol);
}

}  // namespace

std::string PngLibrary::HeaderSoname() {
  return "libpng" + std::to_string(PNG_LIBPNG_VER_DLLNUM) + ".so." +
         std::to_string(PNG_LIBPNG_VER_SONUM);
}

// One name gives both the symbol and the member, whose type is the
// declaration's, so that no function can land in the wrong slot.
#define VARNHOLT_FIND(name) Find(handle_.get(), soname, "png_" #name, functions_.name)

PngLibrary::PngLibrary(const std::string& soname)
    : handle_(::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_) throw std::runtime_error(::dlerror());  // names the library
  VARNHOLT_FIND(create_write_struct);
  VARNHOLT_FIND(create_info_struct);
  VARNHOLT_FIND(destroy_write_struct);
  VARNHOLT_FIND(set_write_fn);
  VARNHOLT_FIND(error);
  VARNHOLT_FIND(set_longjmp_fn);
  VARNHOLT_FIND(longjmp);
  VARNHOLT_FIND(set_IHDR);
  VARNHOLT_FIND(set_filter);
  VARNHOLT_FIND(set_compression_strategy);
  VARNHOLT_FIND(write_info);
  VARNHOLT_FIND(write_row);
  VARNHOLT_FIND(write_end);
}

#undef VARNHOLT_FIND

void PngLibrary::Close::operator()(void* handle) const {
  ::dlclose(handle);
}

}  // namespace display
