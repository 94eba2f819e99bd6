#include "display/display.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "backends.h"

namespace display {
namespace {

constexpr bool kHasX11 = VARNHOLT_HAS_X11;
constexpr bool kHasWayland = VARNHOLT_HAS_WAYLAND;
constexpr const char* kDrawWithout = " (use --offscreen --screenshot FILE to draw without one)";

// A display this build was made without is a failure of the run, as one
// that cannot be opened is.
[[maybe_unused]] Error NotBuilt(const std::string& name) {
  return Error("this build has no " + name + " display" + kDrawWithout);
}

std::unique_ptr<Display> X11([[maybe_unused]] const Options& options) {
#if VARNHOLT_HAS_X11
  return OpenX11(options);
#else
  throw NotBuilt("X11");
#endif
}

std::unique_ptr<Display> Wayland([[maybe_unused]] const Options& options) {
#if VARNHOLT_HAS_WAYLAND
  return OpenWayland(options);
#else
  throw NotBuilt("Wayland");
#endif
}

bool Offered() {
#if VARNHOLT_HAS_WAYLAND
  return WaylandOffered();
#else
  return false;
#endif
}

bool XDisplayNamed(const Options& options) {
  const char* env = std::getenv("DISPLAY");
  return !options.name.empty() || (env != nullptr && *env != '\0');
}

// A compositor that is offered but does not answer leaves X11 to try; when
// that fails too for want of a name, the compositor's failure is the news.
// A build with one display tries that one.
std::unique_ptr<Display> OpenEither(const Options& options) {
  if (!kHasX11 && !kHasWayland)
    throw Error(std::string("this build has no display") + kDrawWithout);
  if (!kHasX11) return Wayland(options);
  std::optional<Error> wayland;
  if (Offered()) {
    try {
      return Wayland(options);
    } catch (const Error& error) {
      wayland = error;
    }
  }
  try {
    return X11(options);
  } catch (const Error&) {
    if (wayland && !XDisplayNamed(options)) throw *wayland;
    throw;
  }
}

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
  return OpenEither(options);
}

}  // namespace display
