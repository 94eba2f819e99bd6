#include "display/display.h"

#include <cstdlib>
#include <optional>

#include "backends.h"

namespace display {
namespace {

bool XDisplayNamed(const Options& options) {
  const char* env = std::getenv("DISPLAY");
  return !options.name.empty() || (env != nullptr && *env != '\0');
}

// A compositor that is offered but does not answer leaves X11 to try; when
// that fails too for want of a name, the compositor's failure is the news.
std::unique_ptr<Display> OpenEither(const Options& options) {
  std::optional<Error> wayland;
  if (WaylandOffered()) {
    try {
      return OpenWayland(options);
    } catch (const Error& error) {
      wayland = error;
    }
  }
  try {
    return OpenX11(options);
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
      return OpenX11(options);
    case Backend::kWayland:
      return OpenWayland(options);
    case Backend::kAuto:
      break;
  }
  return OpenEither(options);
}

}  // namespace display
