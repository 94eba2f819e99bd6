/*
 * Opens libpng at run time and fills the function table by symbol name.
 */
#include "png_library.h"

namespace display {

// With the headers of libpng 1.6 this gives libpng16.so.16.
std::string PngLibrary::HeaderSoname() {
  return "libpng" + std::to_string(PNG_LIBPNG_VER_DLLNUM) + ".so." +
         std::to_string(PNG_LIBPNG_VER_SONUM);
}

PngLibrary::PngLibrary(const std::string& soname) : handle_(base::OpenLibrary(soname)) {
#define VARNHOLT_LIBPNG(name) base::FindSymbol(handle_, soname, #name, functions_.name);
#include "libpng_names.h"
#undef VARNHOLT_LIBPNG
}

}  // namespace display
