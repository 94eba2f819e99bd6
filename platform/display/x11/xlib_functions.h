#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <string>

#include "base/shared_library.h"

namespace display::x11 {

// The functions of libX11 and libXext (MIT-SHM) the back end calls, typed
// as their headers declare them.
struct XlibFunctions {
  decltype(&::XAllocColor) XAllocColor;
  decltype(&::XChangeProperty) XChangeProperty;
  decltype(&::XCloseDisplay) XCloseDisplay;
  decltype(&::XCreateColormap) XCreateColormap;
  decltype(&::XCreateGC) XCreateGC;
  decltype(&::XCreateImage) XCreateImage;
  decltype(&::XCreateWindow) XCreateWindow;
  decltype(&::XDeleteProperty) XDeleteProperty;
  decltype(&::XDestroyWindow) XDestroyWindow;
  decltype(&::XExtendedMaxRequestSize) XExtendedMaxRequestSize;
  decltype(&::XFlush) XFlush;
  decltype(&::XFree) XFree;
  decltype(&::XFreeColormap) XFreeColormap;
  decltype(&::XFreeGC) XFreeGC;
  decltype(&::XGetVisualInfo) XGetVisualInfo;
  decltype(&::XIconifyWindow) XIconifyWindow;
  decltype(&::XInternAtoms) XInternAtoms;
  decltype(&::XListPixmapFormats) XListPixmapFormats;
  decltype(&::XMapWindow) XMapWindow;
  decltype(&::XMaxRequestSize) XMaxRequestSize;
  decltype(&::XNextEvent) XNextEvent;
  decltype(&::XOpenDisplay) XOpenDisplay;
  decltype(&::XPending) XPending;
  decltype(&::XPutImage) XPutImage;
  decltype(&::XQueryColors) XQueryColors;
  decltype(&::XResourceManagerString) XResourceManagerString;
  decltype(&::XSendEvent) XSendEvent;
  decltype(&::XSetErrorHandler) XSetErrorHandler;
  decltype(&::XSetIOErrorExitHandler) XSetIOErrorExitHandler;
  decltype(&::XSetIOErrorHandler) XSetIOErrorHandler;
  decltype(&::XSetWMHints) XSetWMHints;
  decltype(&::XSetWMProtocols) XSetWMProtocols;
  decltype(&::XSupportsLocale) XSupportsLocale;
  decltype(&::XSync) XSync;
  decltype(&::XVisualIDFromVisual) XVisualIDFromVisual;
  decltype(&::XWithdrawWindow) XWithdrawWindow;
  decltype(&::Xutf8SetWMProperties) Xutf8SetWMProperties;
  decltype(&::XrmDestroyDatabase) XrmDestroyDatabase;
  decltype(&::XrmGetResource) XrmGetResource;
  decltype(&::XrmGetStringDatabase) XrmGetStringDatabase;
  decltype(&::XrmInitialize) XrmInitialize;
  // libXext
  decltype(&::XShmAttach) XShmAttach;
  decltype(&::XShmCreateImage) XShmCreateImage;
  decltype(&::XShmDetach) XShmDetach;
  decltype(&::XShmPutImage) XShmPutImage;
  decltype(&::XShmQueryExtension) XShmQueryExtension;
};

// libX11 and libXext, loaded only by a run on X: linked, they and what they
// pull in (libxcb, libXau, libXdmcp, ...) would be loaded and relocated at
// every start, a Wayland or offscreen one too.
class XlibLibrary {
 public:
  // Both sonames have stood since X11R6; the headers describe that ABI.
  static constexpr char kX11Soname[] = "libX11.so.6";
  static constexpr char kXextSoname[] = "libXext.so.6";

  // Throws Error, one line, when a library or one of its functions cannot
  // be found.
  explicit XlibLibrary(const std::string& x11 = kX11Soname, const std::string& xext = kXextSoname);

  const XlibFunctions& Functions() const { return functions_; }

 private:
  base::Library x11_;
  base::Library xext_;  // needs libX11, which its own dependencies load first
  XlibFunctions functions_{};
};

// The process's one XlibLibrary, loaded on first use. Throws Error, one
// line naming the library, when it cannot be loaded; the next use tries
// again.
const XlibFunctions& Xlib();

}  // namespace display::x11
