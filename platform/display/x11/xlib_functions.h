#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <string>

#include "base/shared_library.h"

namespace display::x11 {

// The functions of libX11 and libXext the back end calls, typed as their
// headers declare them.
struct XlibFunctions {
#define VARNHOLT_LIBX11(name) decltype(&::name) name;
#define VARNHOLT_LIBXEXT(name) decltype(&::name) name;
#include "libx11_names.h"
#include "libxext_names.h"
#undef VARNHOLT_LIBX11
#undef VARNHOLT_LIBXEXT
};

// libX11 and libXext, loaded only by a run on X: linked, they and what they
// pull in (libxcb, libXau, libXdmcp, ...) would be loaded and relocated at
// every start, a Wayland or offscreen one too.
class XlibLibrary {
 public:
  // Both sonames have stood since X11R6; the headers describe that ABI.
  static constexpr char kX11Soname[] = "libX11.so.6";
  static constexpr char kXextSoname[] = "libXext.so.6";

  // Throws Error, one line naming the library and what it lacks, when a
  // library or one of the listed functions cannot be found. libX11's are
  // looked up before libXext is opened, which needs them.
  explicit XlibLibrary(const std::string& x11 = kX11Soname, const std::string& xext = kXextSoname);

  const XlibFunctions& Functions() const { return functions_; }

 private:
  base::Library x11_;
  base::Library xext_;
  XlibFunctions functions_{};
};

// The process's one XlibLibrary, loaded on first use. Throws Error, one
// line naming the library, when it cannot be loaded; the next use tries
// again.
const XlibFunctions& Xlib();

}  // namespace display::x11
