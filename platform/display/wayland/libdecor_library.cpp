/*
 * Opens the library, then turns the name list into one symbol lookup per entry, filling the
 * function table.
 */
#include "libdecor_library.h"

namespace display::wayland {

LibdecorLibrary::LibdecorLibrary(const std::string& soname) : handle_(base::OpenLibrary(soname)) {
#define VARNHOLT_LIBDECOR(name) base::FindSymbol(handle_, soname, #name, functions_.name);
#include "libdecor_names.h"
#undef VARNHOLT_LIBDECOR
}

}  // namespace display::wayland
