/*
 * Turns the argument list into either a filled Config or an Exit with the text and status to end
 * on. One table of options drives it: the parser looks a name up there, checks whether a value is
 * due, and calls the row's function, which tests the text and writes to the Config. The help page
 * is printed from the same rows. The first bad argument, or a request for help or the version,
 * ends the parse at once, so whatever follows it is not looked at. Options are applied in order,
 * so a repeated one overrides the earlier.
 */
#include "command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "base/identity.h"
#include "base/line.h"
#include "base/printable.h"
#include "display/metrics.h"
#include "draw/session.h"

namespace framework {
namespace {

constexpr std::string_view kProgram = base::kProgramName;
constexpr std::uint32_t kLargestQuota = 1000000;

// Decimal digits only: from_chars on an unsigned type takes no sign, space or
// prefix, and reports overflow instead of wrapping.
std::optional<std::uint32_t> Number(std::string_view text, std::uint32_t min, std::uint32_t max) {
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // Text such as "96x" yields 96 but stops before the 'x', so it is refused; empty text comes back
  // as an error. Both bounds are themselves allowed.
  if (error != std::errc{} || stop != end || value < min || value > max) return std::nullopt;
  return value;
}

bool Show(std::string_view value, Config& config) {
  constexpr std::array<std::string_view, 3> kStates = {"normal", "minimized", "maximized"};
  auto state = std::find(kStates.begin(), kStates.end(), value);
  if (state == kStates.end()) return false;
  // "maximized" is at index 2 and gives 3, so the order of kStates has to follow the SW_ numbers.
  config.show = static_cast<int>(state - kStates.begin()) + 1;  // SW_SHOWNORMAL is 1
  return true;
}

bool Dpi(std::string_view value, Config& config) {
  auto dpi = Number(value, display::kMinDpi, display::kMaxDpi);
  // A refused number leaves the default in place.
  if (dpi) config.display.dpi = static_cast<int>(*dpi);
  return dpi.has_value();
}

// Splits at the first 'x', so "800x600x2" leaves "600x2" as the height, which Number refuses, as
// it does the empty height of "800x". Both halves are checked before either is stored.
bool Size(std::string_view value, Config& config) {
  auto x = value.find('x');
  if (x == std::string_view::npos) return false;
  auto width = Number(value.substr(0, x), 1, display::kLargestClient);
  auto height = Number(value.substr(x + 1), 1, display::kLargestClient);
  if (!width || !height) return false;
  config.display.size = {static_cast<int>(*width), static_cast<int>(*height)};
  return true;
}

bool Backend(std::string_view value, Config& config) {
  using display::Backend;
  constexpr std::array<std::pair<std::string_view, Backend>, 4> kBackends = {{
      {"auto", Backend::kAuto},
      {"wayland", Backend::kWayland},
      {"x11", Backend::kX11},
      {"offscreen", Backend::kOffscreen},
  }};
  const auto found = std::find_if(kBackends.begin(), kBackends.end(),
                                  [value](const auto& entry) { return entry.first == value; });
  if (found == kBackends.end()) return false;
  config.display.backend = found->second;
  return true;
}

bool DisplayName(std::string_view value, Config& config) {
  // Reached with an empty value by `--display=`, or by an empty next argument.
  if (value.empty()) return false;
  config.display.name = value;
  return true;
}

bool Screenshot(std::string_view value, Config& config) {
  if (value.empty()) return false;
  config.screenshot = value;
  return true;
}

bool ObjectQuota(std::string_view value, Config& config) {
  // Zero is a valid quota, unlike a zero width or height in Size.
  auto quota = Number(value, 0, kLargestQuota);
  if (quota) config.objectQuota = *quota;
  return quota.has_value();
}

bool Offscreen(std::string_view, Config& config) {
  // The same field that Backend writes, so the later of --offscreen and --backend on the line
  // decides.
  config.display.backend = display::Backend::kOffscreen;
  return true;
}

bool Trace(std::string_view, Config& config) {
  config.trace = true;
  return true;
}

enum class Action { kSet, kHelp, kVersion };

// One row of the table. An empty `value` does more than shape the help: it is what makes the
// parser refuse a value, and a non-empty one makes it demand one.
struct Option {
  std::string_view name;   // without the leading "--"
  std::string_view value;  // what the usage calls the value; empty for a flag
  std::string help;
  std::string expected;  // what a bad value should have been
  // Null in the rows for help and version, whose actions return before it would be called.
  bool (*apply)(std::string_view value, Config& config) = nullptr;
  Action action = Action::kSet;
  char letter = 0;  // its one-letter form, as "-h"; 0: none
  // False makes the parser refuse the option under Host::kPage.
  bool inPage = true;
};

std::string Range(long long low, long long high) {
  return std::to_string(low) + " to " + std::to_string(high);
}

// Built on the first call and kept for the life of the program, so the pointers that Find and
// FindLetter return stay valid. The order of the rows is the order of the help page.
const std::array<Option, 11>& Options() {
  static const std::array<Option, 11> options = {{
      {"show", "STATE", "start normal, minimized or maximized", "normal, minimized or maximized",
       Show},
      {"dpi", "N",
       "logical resolution, " + Range(display::kMinDpi, display::kMaxDpi) +
           " (default: the display's)",
       "a whole number from " + Range(display::kMinDpi, display::kMaxDpi), Dpi},
      {"size", "WxH",
       "client size in pixels, each " + Range(1, display::kLargestClient) + " (Wayland: logical)",
       "WxH, each from " + Range(1, display::kLargestClient), Size},
      {"backend", "NAME", "wayland, x11, offscreen or auto (the default)",
       "auto, wayland, x11 or offscreen", Backend, Action::kSet, 0, false},
      {"display", "NAME", "the X display (default: $DISPLAY)", "a non-empty display name",
       DisplayName, Action::kSet, 0, false},
      {"offscreen", "", "as --backend offscreen: the run ends after start-up", "", Offscreen,
       Action::kSet, 0, false},
      {"screenshot", "FILE", "save the client area as shown, as PNG; - is standard output",
       "a non-empty file name", Screenshot, Action::kSet, 0, false},
      {"trace", "", "print each platform call on standard error", "", Trace},
      {"object-quota", "N",
       "object quota, " + Range(0, kLargestQuota) +
           " (default: " + std::to_string(draw::kDefaultObjectQuota) + ")",
       "a whole number from " + Range(0, kLargestQuota), ObjectQuota},
      {"help", "", "print this help and exit", "", nullptr, Action::kHelp, 'h'},
      {"version", "", "print the version and exit", "", nullptr, Action::kVersion},
  }};
  return options;
}

const Option* Find(std::string_view name) {
  const auto& options = Options();
  auto option = std::find_if(options.begin(), options.end(),
                             [name](const Option& o) { return o.name == name; });
  return option == options.end() ? nullptr : &*option;
}

// "-h": one letter after one dash, as most programs take it.
const Option* FindLetter(std::string_view arg) {
  // Null here is not yet an error: the caller then tries the argument as a long option.
  if (arg.size() != 2 || arg[0] != '-' || arg[1] == '-') return nullptr;
  const auto& options = Options();
  auto option = std::find_if(options.begin(), options.end(), [arg](const Option& o) {
    return o.letter != 0 && o.letter == arg[1];
  });
  return option == options.end() ? nullptr : &*option;
}

// Each refusal of the command line goes through here, which gives them all status 2, the hint
// about --help and an empty standard output.
Exit Fail(const std::string& what) {
  std::string err = base::Line(what);
  err += "Try '" + std::string(kProgram) + " --help'.\n";
  return {2, "", err};
}

// Fits the longest row, "  --screenshot FILE": 19 characters and two spaces make 21.
constexpr std::size_t kHelpColumn = 21;

std::string Usage() {
  std::string usage = "Usage: " + std::string(kProgram) + " [OPTION]...\n";
  usage += "Opens the Varnholt demo window.\n\n";
  usage += "Options (a value goes as '--option VALUE' or '--option=VALUE'):\n";
  for (const Option& option : Options()) {
    std::string left = "  ";
    // The braces make a string of these two characters; parentheses would ask for a repeat count
    // and a character.
    if (option.letter != 0) left += std::string{'-', option.letter} + ", ";
    left += "--" + std::string(option.name);
    if (!option.value.empty()) left += " " + std::string(option.value);
    // The maximum keeps two spaces before the help text and stops resize from cutting a long
    // option; a row past the column only pushes its own text to the right.
    left.resize(std::max(left.size() + 2, kHelpColumn), ' ');
    usage += left + std::string(option.help) + "\n";
  }
  usage += "\nExit status: 0 when the window is closed, 1 on a run-time failure,\n";
  usage += "2 on a bad command line.\n";
  return usage;
}

}  // namespace

// A value is the rest of the argument after '=', or else the next argument
// whatever it looks like, so `--screenshot -` has the value "-". "--" ends
// the options; as there are no operands, nothing may follow it.
std::variant<Config, Exit> ParseCommandLine(std::span<const char* const> args, Host host) {
  Config config;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--") {
      if (i + 1 < args.size())
        return Fail("unexpected argument '" + base::Printable(args[i + 1]) + "'");
      break;
    }
    // The letter form is tried first and leaves `value` unset, as it has no room for one.
    const Option* option = FindLetter(arg);
    // Unset means that no '=' was seen, which is not the same as nothing after it: `--trace=` is
    // refused for having a value, and `--size=` does not reach for the next argument.
    std::optional<std::string_view> value;
    if (!option) {
      if (!arg.starts_with("--")) {
        return Fail("unexpected argument '" + base::Printable(arg) + "'");
      }
      auto equals = arg.find('=');
      // In "--dpi=96" the '=' is at 5, so the name is the 3 characters from 2. Only the first '='
      // splits; later ones belong to the value.
      std::string_view name = arg.substr(2, equals == arg.npos ? arg.npos : equals - 2);
      option = Find(name);
      if (!option) return Fail("unknown option '--" + base::Printable(name) + "'");
      if (equals != arg.npos) value = arg.substr(equals + 1);
    }
    std::string shown_name = "--" + std::string(option->name);
    // Tested before the value, so an option barred from a page gets this message however it is
    // written.
    if (host == Host::kPage && !option->inPage) {
      return Fail("option '" + shown_name + "' is not available in a page");
    }
    if (option->value.empty() && value) return Fail("option '" + shown_name + "' takes no value");
    if (!option->value.empty() && !value) {
      if (i + 1 == args.size()) return Fail("option '" + shown_name + "' needs a value");
      // Moving the index on also keeps the loop from reading the value as an option of its own.
      value = args[++i];
    }

    switch (option->action) {
      case Action::kHelp:
        return Exit{0, Usage(), ""};
      case Action::kVersion:
        return Exit{0, std::string(kProgram) + " " + std::string(base::kVersion) + "\n", ""};
      case Action::kSet:
        // A flag gets "" here and its function ignores it. Flag functions return true, so on
        // failure the option is one that takes a value, and *value is set.
        if (!option->apply(value.value_or(""), config)) {
          return Fail("invalid value '" + base::Printable(*value) + "' for " + shown_name +
                      ": expected " + option->expected);
        }
        break;
    }
  }
  return config;
}

}  // namespace framework
