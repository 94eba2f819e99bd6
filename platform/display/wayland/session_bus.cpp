/*
 * Names a session bus address in the process's environment for as long as a NoBusLaunched lives,
 * if none was set, and then puts back what was there.
 */
#include "session_bus.h"

#include <cstdlib>
#include <string_view>

namespace display::wayland {
namespace {

constexpr char kVariable[] = "DBUS_SESSION_BUS_ADDRESS";

// A D-Bus address value: these bytes as they are, every other one %XX.
std::string Escaped(std::string_view value) {
  // "/tmp/a b" becomes "/tmp/a%20b".
  constexpr std::string_view kPlain =
      "-_/.\\*0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  for (const char c : value) {
    if (kPlain.find(c) != std::string_view::npos) {
      escaped += c;
    } else {
      // Unsigned, or a byte above 0x7F could give a negative index.
      const auto byte = static_cast<unsigned char>(c);
      escaped += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return escaped;
}

std::string UserBus() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime != '/') return "disabled:";
  return "unix:path=" + Escaped(runtime) + "/bus";
}

}  // namespace

NoBusLaunched::NoBusLaunched() {
  if (const char* named = std::getenv(kVariable)) {
    if (*named != '\0') return;
    // Set but empty is remembered, to be restored as empty rather than unset.
    before_ = named;
  }
  named_ = setenv(kVariable, UserBus().c_str(), 1) == 0;
}

NoBusLaunched::~NoBusLaunched() {
  // False when an address was already there or setenv failed: nothing to undo.
  if (!named_) return;
  if (before_) {
    setenv(kVariable, before_->c_str(), 1);
  } else {
    unsetenv(kVariable);
  }
}

}  // namespace display::wayland
