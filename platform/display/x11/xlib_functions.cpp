#include "xlib_functions.h"

#include <stdexcept>

#include "base/printable.h"
#include "display/error.h"

namespace display::x11 {

// One name gives both the symbol and the member.
#define VARNHOLT_FIND(library, name) base::FindSymbol(library##_, library, #name, functions_.name)

XlibLibrary::XlibLibrary(const std::string& x11, const std::string& xext) try
    : x11_(base::OpenLibrary(x11)), xext_(base::OpenLibrary(xext)) {
  VARNHOLT_FIND(x11, XAllocColor);
  VARNHOLT_FIND(x11, XChangeProperty);
  VARNHOLT_FIND(x11, XCloseDisplay);
  VARNHOLT_FIND(x11, XCreateColormap);
  VARNHOLT_FIND(x11, XCreateGC);
  VARNHOLT_FIND(x11, XCreateImage);
  VARNHOLT_FIND(x11, XCreateWindow);
  VARNHOLT_FIND(x11, XDeleteProperty);
  VARNHOLT_FIND(x11, XDestroyWindow);
  VARNHOLT_FIND(x11, XExtendedMaxRequestSize);
  VARNHOLT_FIND(x11, XFlush);
  VARNHOLT_FIND(x11, XFree);
  VARNHOLT_FIND(x11, XFreeColormap);
  VARNHOLT_FIND(x11, XFreeGC);
  VARNHOLT_FIND(x11, XGetVisualInfo);
  VARNHOLT_FIND(x11, XIconifyWindow);
  VARNHOLT_FIND(x11, XInternAtoms);
  VARNHOLT_FIND(x11, XListPixmapFormats);
  VARNHOLT_FIND(x11, XMapWindow);
  VARNHOLT_FIND(x11, XMaxRequestSize);
  VARNHOLT_FIND(x11, XNextEvent);
  VARNHOLT_FIND(x11, XOpenDisplay);
  VARNHOLT_FIND(x11, XPending);
  VARNHOLT_FIND(x11, XPutImage);
  VARNHOLT_FIND(x11, XQueryColors);
  VARNHOLT_FIND(x11, XResourceManagerString);
  VARNHOLT_FIND(x11, XSendEvent);
  VARNHOLT_FIND(x11, XSetErrorHandler);
  VARNHOLT_FIND(x11, XSetIOErrorExitHandler);
  VARNHOLT_FIND(x11, XSetIOErrorHandler);
  VARNHOLT_FIND(x11, XSetWMHints);
  VARNHOLT_FIND(x11, XSetWMProtocols);
  VARNHOLT_FIND(x11, XSupportsLocale);
  VARNHOLT_FIND(x11, XSync);
  VARNHOLT_FIND(x11, XVisualIDFromVisual);
  VARNHOLT_FIND(x11, XWithdrawWindow);
  VARNHOLT_FIND(x11, Xutf8SetWMProperties);
  VARNHOLT_FIND(x11, XrmDestroyDatabase);
  VARNHOLT_FIND(x11, XrmGetResource);
  VARNHOLT_FIND(x11, XrmGetStringDatabase);
  VARNHOLT_FIND(x11, XrmInitialize);
  VARNHOLT_FIND(xext, XShmAttach);
  VARNHOLT_FIND(xext, XShmCreateImage);
  VARNHOLT_FIND(xext, XShmDetach);
  VARNHOLT_FIND(xext, XShmPutImage);
  VARNHOLT_FIND(xext, XShmQueryExtension);
} catch (const std::runtime_error& error) {
  throw Error("cannot load the X11 client library: " + base::Printable(error.what()));
}

#undef VARNHOLT_FIND

// Never unloaded, as a linked library is not: what Xlib keeps for the
// process (its quarks, its locale's tables) stays reachable to the end, and
// no handler or destructor at exit calls into a library gone from under it.
const XlibFunctions& Xlib() {
  static const XlibLibrary* const library = new XlibLibrary();
  return library->Functions();
}

}  // namespace display::x11
