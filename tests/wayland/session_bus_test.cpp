// While libdecor's plugin starts, the session bus is named, so that libdbus
// launches none; a bus the user named is left as it is.
#include "session_bus.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Keeps an unset variable (nullopt) apart from one set to the empty string, which the cases below
// rely on.
std::optional<std::string> Get(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// The inverse of Get: nullopt unsets the variable, and a value, even an empty one, replaces what
// was there.
void Put(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

TEST(NoBusLaunched, NamesTheUsersBusOrNoneAndPutsTheVariableBack) {
  // Both are saved because the cases overwrite the environment of the whole test process.
  const auto busBefore = Get("DBUS_SESSION_BUS_ADDRESS");
  const auto runtimeBefore = Get("XDG_RUNTIME_DIR");
  const struct {
    const char* how;
    std::optional<std::string> bus;
    std::optional<std::string> runtime;
    std::string named;
  } cases[] = {
      {"none named", std::nullopt, "/run/user/1000", "unix:path=/run/user/1000/bus"},
      // D-Bus addresses escape every byte but [-0-9A-Za-z_/.\*] as %XX.
      {"a runtime directory to escape", std::nullopt, "/tmp/a b%;=,\xc3\xa9",
       "unix:path=/tmp/a%20b%25%3b%3d%2c%c3%a9/bus"},
      {"an empty name", "", "/run/user/1000", "unix:path=/run/user/1000/bus"},
      {"no runtime directory", std::nullopt, std::nullopt, "disabled:"},
      {"a relative runtime directory", std::nullopt, "run", "disabled:"},
      {"a bus the user named", "unix:path=/elsewhere", "/run/user/1000", "unix:path=/elsewhere"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // Both variables are set or unset for each case, so none inherits the one before.
    Put("DBUS_SESSION_BUS_ADDRESS", c.bus);
    Put("XDG_RUNTIME_DIR", c.runtime);
    {
      // The block ends the object's life, so the checks fall one during it and one after.
      const display::wayland::NoBusLaunched noBus;
      EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), c.named);
    }
    // Must match exactly: unset again after nullopt, empty again after "".
    EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), c.bus);
  }
  Put("DBUS_SESSION_BUS_ADDRESS", busBefore);
  Put("XDG_RUNTIME_DIR", runtimeBefore);
}

}  // namespace
