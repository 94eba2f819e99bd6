/*
 * Answers for the Wayland connection as a whole: whether one is on offer, its dpi and screen size,
 * and the making of windows. Display and windows share one Client, so a window that follows a new
 * scale also changes what Dpi returns.
 */
#include "wayland_display.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

#include "backends.h"
#include "display/metrics.h"
#include "wayland_window.h"

namespace display {

std::unique_ptr<Display> OpenWayland(const Options& options) {
  return std::make_unique<wayland::WaylandDisplay>(options);
}

bool WaylandOffered() {
  // A named display counts without a look at its socket; only the default, wayland-0, must exist
  // as one.
  const char* named = std::getenv("WAYLAND_DISPLAY");
  if (named != nullptr && *named != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat status {};
  return stat((std::string(runtime) + "/wayland-0").c_str(), &status) == 0 &&
         S_ISSOCK(status.st_mode);
}

namespace wayland {
namespace {

// What an output of none is taken for, as the offscreen screen.
constexpr Size kNoOutput{1024, 768};

}  // namespace

WaylandDisplay::WaylandDisplay(const Options& options)
    : client_(std::make_shared<Client>(options)), dpi_(options.dpi) {}

int WaylandDisplay::Dpi() const {
  // Multiplied first, as the division drops fractions: at scale 1.5, 96 * 180 / 120 is 144, where
  // 180 / 120 first would leave 96.
  return dpi_ != 0 ? dpi_ : kDefaultDpi * client_->scale120 / 120;
}

Size WaylandDisplay::ScreenSize() const {
  const Size size = client_->connection.outputs().FirstLogicalSize();
  return size.width > 0 && size.height > 0 ? size : kNoOutput;
}

// As long as set-up may take: a compositor that holds out longer is gone.
void WaylandDisplay::Sync() {
  client_->connection.RoundTrip(std::chrono::steady_clock::now() + kSetUpDeadline);
}

std::unique_ptr<Window> WaylandDisplay::CreateWindow(const WindowSpec& wanted) {
  try {
    return std::make_unique<WaylandWindow>(client_, wanted);
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryFor(wanted.client);
  }
}

}  // namespace wayland
}  // namespace display
