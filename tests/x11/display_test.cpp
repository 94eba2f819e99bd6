/*
 * Checks what opening an X display makes of its inputs: the name option, $DISPLAY and the Xft.dpi
 * resource. Failures are compared by their full message. The resolution cases share one server and
 * change its resource database before each opening, so every case opens a display of its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support.h"

namespace x11test {
namespace {

// Sets or clears $DISPLAY for one test and puts it back after.
class DisplayVariable {
 public:
  explicit DisplayVariable(const std::optional<std::string>& value) {
    // Copied into a string, because setenv and unsetenv below may invalidate the pointer that
    // getenv returned.
    if (const char* old = std::getenv("DISPLAY")) old_ = old;
    if (value) {
      setenv("DISPLAY", value->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }
  ~DisplayVariable() {
    if (old_) {
      setenv("DISPLAY", old_->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }

 private:
  std::optional<std::string> old_;
};

// An opening that succeeds yields "opened", so it fails the comparison of messages instead of
// passing unnoticed.
std::string OpenError(const std::string& name) {
  display::Options options;
  options.backend = display::Backend::kX11;
  options.name = name;
  try {
    display::Open(options);
  } catch (const display::Error& e) {
    return e.what();
  }
  return "opened";
}

// A display that nobody serves: far above the numbers servers take first.
std::string DeadDisplay() {
  for (int n = 64000;; ++n) {
    const std::string number = std::to_string(n);
    // Either a socket or a lock file marks the number as taken, so both must be absent.
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
        !std::filesystem::exists("/tmp/.X" + number + "-lock")) {
      return ":" + number;
    }
  }
}

TEST(X11Open, NamesTheDisplayAndSuggestsOffscreen) {
  const std::string dead = DeadDisplay();
  const std::string cannot =
      "cannot open display '" + dead +
      "' (use --offscreen --screenshot FILE to write the window to a PNG file instead)";
  const std::string unset =
      "no display: $DISPLAY is not set (use --offscreen --screenshot FILE to write the window to a "
      "PNG file instead)";
  // An empty name leaves the choice to $DISPLAY, and an empty $DISPLAY counts as an unset one. The
  // line break in the last name must come out escaped.
  struct Case {
    std::string name;
    std::optional<std::string> variable;
    std::string message;
  } cases[] = {
      {dead, std::nullopt, cannot},
      {"", dead, cannot},
      {dead, ":0.0", cannot},  // the option wins
      {"", std::nullopt, unset},
      {"", "", unset},
      {":bad\nname", std::nullopt,
       "cannot open display ':bad\\x0aname' (use --offscreen --screenshot FILE to write the window "
       "to a PNG file instead)"},
  };
  for (const Case& c : cases) {
    DisplayVariable variable(c.variable);
    EXPECT_EQ(OpenError(c.name), c.message) << "name '" << c.name << "'";
  }
}

TEST(X11Open, ReportsTheScreenSize) {
  XServer server;
  EXPECT_EQ(OpenDisplay(server)->ScreenSize(), (display::Size{1280, 1024}));
}

TEST(X11Open, TakesTheResolutionFromTheOptionThenXftDpiThen96) {
  XServer server;
  // 24 and 2400 are the ends of the accepted range; 23 and 2401 fall back to 96. Spaces around the
  // number are allowed and 119.5 rounds to 120, but trailing text as in "144dpi" voids the value.
  struct Case {
    std::optional<std::string> xftDpi;  // none: no resource database at all
    int option;
    int dpi;
  } cases[] = {
      {std::nullopt, 0, 96}, {"144", 0, 144},        {"144.0", 0, 144}, {" 119.5 ", 0, 120},
      {"24", 0, 24},         {"2400", 0, 2400},      {"23", 0, 96},     {"2401", 0, 96},
      {"-144", 0, 96},       {"abc", 0, 96},         {"144dpi", 0, 96}, {"", 0, 96},
      {"144", 200, 200},     {std::nullopt, 72, 72},
  };
  for (const Case& c : cases) {
    if (c.xftDpi) {
      // -load replaces the whole database, so no value of an earlier case survives; -nocpp keeps
      // the preprocessor away from the text.
      server.Tool("printf 'Xft.dpi: %s\\n' '" + *c.xftDpi + "' | xrdb -nocpp -load -");
    } else {
      server.Tool("xprop -root -remove RESOURCE_MANAGER");
    }
    display::Options options;
    options.dpi = c.option;
    EXPECT_EQ(OpenDisplay(server, options)->Dpi(), c.dpi)
        << "Xft.dpi '" << c.xftDpi.value_or("(none)") << "', --dpi " << c.option;
  }
}

}  // namespace
}  // namespace x11test
