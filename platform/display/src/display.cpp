#include "display/display.h"

#include <cstdlib>
#include <optional>

#include "backends.h"

// Each back end is compiled in only where the build has it (CMake's
// VARNHOLT_HAS_*); a build for a page has the web one and the offscreen one.
namespace display {
namespace {

std::unique_ptr<Display> X11(const Options& options) {
#if VARNHOLT_HAS_X11
  return OpenX11(options);
#else
  (void)options;
  throw Error("this build has no X11 display");
#endif
}

std::unique_ptr<Display> Wayland(const Options& options) {
#if VARNHOLT_HAS_WAYLAND
  return OpenWayland(options);
#else
  (void)options;
  throw Error("this build has no Wayland display");
#endif
}

#if VARNHOLT_HAS_WEB

// A page has its canvas and nothing else.
std::unique_ptr<Display> OpenAuto(const Options& options) {
  return OpenWeb(options);
}

#else

bool XDisplayNamed(const Options& options) {
  const char* env = std::getenv("DISPLAY");
  return !options.name.empty() || (env != nullptr && *env != '\0');
}

// A compositor that is offered but does not answer leaves X11 to try; when
// that fails too for want of a name, the compositor's failure is the news.
std::unique_ptr<Display> OpenAuto(const Options& options) {
  std::optional<Error> wayland;
#if VARNHOLT_HAS_WAYLAND
  if (WaylandOffered()) {
    try {
      return OpenWayland(options);
    } catch (const Error& error) {
      wayland = error;
    }
  }
#endif
  try {
    return X11(options);
  } catch (const Error&) {
    if (wayland && !XDisplayNamed(options)) throw *wayland;
    throw;
  }
}

#endif

}  // namespace

std::unique_ptr<Display> Open(const Options& options) {
  switch (options.backend) {
    case Backend::kOffscreen:
      return OpenOffscreen(options);
    case Backend::kX11:
      return X11(options);
    case Backend::kWayland:
      return Wayland(options);
    case Backend::kAuto:
      break;
  }
  return OpenAuto(options);
}

}  // namespace display
