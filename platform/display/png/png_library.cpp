#include "png_library.h"

namespace display {

std::string PngLibrary::HeaderSoname() {
  return "libpng" + std::to_string(PNG_LIBPNG_VER_DLLNUM) + ".so." +
         std::to_string(PNG_LIBPNG_VER_SONUM);
}

// One name gives both the symbol and the member.
#define VARNHOLT_FIND(name) base::FindSymbol(handle_, soname, "png_" #name, functions_.name)

PngLibrary::PngLibrary(const std::string& soname) : handle_(base::OpenLibrary(soname)) {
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

}  // namespace display
