#include "xlib_functions.h"

#include <stdexcept>

#include "base/printable.h"
#include "display/error.h"

namespace display::x11 {

XlibLibrary::XlibLibrary(const std::string& x11, const std::string& xext) try
    : x11_(base::OpenLibrary(x11)) {
#define VARNHOLT_LIBX11(name) base::FindSymbol(x11_, x11, #name, functions_.name);
#include "libx11_names.h"
#undef VARNHOLT_LIBX11
  xext_ = base::OpenLibrary(xext);
#define VARNHOLT_LIBXEXT(name) base::FindSymbol(xext_, xext, #name, functions_.name);
#include "libxext_names.h"
#undef VARNHOLT_LIBXEXT
} catch (const std::runtime_error& error) {
  throw Error("cannot load the X11 client library: " + base::Printable(error.what()));
}

// Never unloaded, as a linked library is not: what Xlib keeps for the
// process (its quarks, its locale's tables) stays reachable to the end, and
// no handler or destructor at exit calls into a library gone from under it.
const XlibFunctions& Xlib() {
  static const XlibLibrary* const library = new XlibLibrary();
  return library->Functions();
}

}  // namespace display::x11
