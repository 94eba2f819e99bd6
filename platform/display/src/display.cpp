#include "display/display.h"

#include <cstdlib>
#include <string>

#include "backends.h"
#include "base/printable.h"
#include "base/warning.h"
#include "no_display.h"

namespace display {
namespace {

// The X display a run names, by --display or $DISPLAY; empty when none.
std::string XDisplayName(const Options& options) {
  if (!options.name.empty()) return options.name;
  const char* env = std::getenv("DISPLAY");
  return env != nullptr ? env : "";
}

// A compositor that is offered but does not answer leaves X11 to try.
// Without an X display to try, the compositor's failure is the news; with
// one that fails too, the X display's. One that opens is used, and the
// user told why, without the hint for a run with no display at all.
std::unique_ptr<Display> OpenEither(const Options& options) {
  if (!WaylandOffered()) return OpenX11(options);
  std::string wayland;
  try {
    return OpenWayland(options);
  } catch (const Error& error) {
    if (XDisplayName(options).empty()) throw;
    wayland = error.what();
  }
  std::unique_ptr<Display> x = OpenX11(options);
  if (wayland.ends_with(kNoDisplayHint)) wayland.resize(wayland.size() - kNoDisplayHint.size());
  base::Warn(wayland + "; using X display '" + base::Printable(XDisplayName(options)) +
             "' instead");
  return x;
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
