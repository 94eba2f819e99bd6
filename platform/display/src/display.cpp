#include "display/display.h"

#include <cstdlib>
#include <string>

#include "backends.h"
#include "base/line.h"
#include "base/printable.h"
#include "no_display.h"

namespace display {
namespace {

constexpr bool kHasX11 = VARNHOLT_HAS_X11;
constexpr bool kHasWayland = VARNHOLT_HAS_WAYLAND;

// A display this build was made without is a failure of the run, as one
// that cannot be opened is.
[[maybe_unused]] Error NotBuilt(const std::string& which) {
  return Error("this build has no " + which + "display" + std::string(kNoDisplayHint));
}

std::unique_ptr<Display> X11([[maybe_unused]] const Options& options) {
#if VARNHOLT_HAS_X11
  return OpenX11(options);
#else
  throw NotBuilt("X11 ");
#endif
}

std::unique_ptr<Display> Wayland([[maybe_unused]] const Options& options) {
#if VARNHOLT_HAS_WAYLAND
  return OpenWayland(options);
#else
  throw NotBuilt("Wayland ");
#endif
}

bool Offered() {
#if VARNHOLT_HAS_WAYLAND
  return WaylandOffered();
#else
  return false;
#endif
}

// The X display a run names, by --display or $DISPLAY; empty when none.
std::string XDisplayName(const Options& options) {
  if (!options.name.empty()) return options.name;
  const char* env = std::getenv("DISPLAY");
  return env != nullptr ? env : "";
}

// A compositor that is offered but does not answer leaves X11 to try.
// Without an X display to try, the compositor's failure is the news; with
// one that fails too, the X display's. One that opens is used, and the
// user told why, without the hint for a run with no display at all. A
// build with one display tries that one.
std::unique_ptr<Display> OpenEither(const Options& options) {
  if (!kHasX11 && !kHasWayland) throw NotBuilt("");
  if (!kHasX11) return Wayland(options);
  if (!Offered()) return X11(options);
  std::string wayland;
  try {
    return Wayland(options);
  } catch (const Error& error) {
    if (XDisplayName(options).empty()) throw;
    wayland = error.what();
  }
  std::unique_ptr<Display> x = X11(options);
  if (wayland.ends_with(kNoDisplayHint)) wayland.resize(wayland.size() - kNoDisplayHint.size());
  base::WriteLine(wayland + "; using X display '" + base::Printable(XDisplayName(options)) +
                  "' instead");
  return x;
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
