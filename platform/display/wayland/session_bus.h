#pragma once

#include <optional>
#include <string>

namespace display::wayland {

// libdecor's plugin asks the session bus for the cursor theme. Where no
// bus is named (no DBUS_SESSION_BUS_ADDRESS), libdbus looks for the user's
// bus in XDG_RUNTIME_DIR and, with none there but a DISPLAY, autolaunches
// a bus for the X display (dbus-launch and a dbus-daemon) that outlives
// the run. While one exists, the bus is named: the user's, where libdbus
// would find it, else none ("disabled:", which no library connects to).
// libdbus reads the name once and keeps it as long as it is loaded, so
// this need only surround the plugin's start.
class NoBusLaunched {
 public:
  NoBusLaunched();
  NoBusLaunched(const NoBusLaunched&) = delete;
  NoBusLaunched& operator=(const NoBusLaunched&) = delete;
  ~NoBusLaunched();

 private:
  std::optional<std::string> before_;  // empty: the variable was not set
  bool named_ = false;
};

}  // namespace display::wayland
