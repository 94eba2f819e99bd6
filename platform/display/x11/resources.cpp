#include "resources.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "base/printable.h"
#include "display/metrics.h"
#include "xlib.h"

namespace display::x11 {
namespace {

struct DatabaseCloser {
  void operator()(XrmDatabase database) const { XrmDestroyDatabase(database); }
};
using Database = std::unique_ptr<std::remove_pointer_t<XrmDatabase>, DatabaseCloser>;

}  // namespace

// Digits, then a point and more digits if any, read in integers: neither
// the locale's decimal comma nor the floating-point library comes into it,
// and so the program needs no libm.
std::optional<int> ParseDpi(std::string_view text) {
  text = base::Trimmed(text);
  const auto point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() || !digits(whole) || !digits(fraction)) return std::nullopt;
  int value = 0;
  for (const char c : whole) value = std::min(value * 10 + (c - '0'), 100000);
  if (!fraction.empty() && fraction.front() >= '5') ++value;  // halves up
  if (value < kMinDpi || value > kMaxDpi) return std::nullopt;
  return value;
}

std::optional<int> ResourceDpi(::Display* display) {
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) return std::nullopt;
  XrmInitialize();
  Database database(XrmGetStringDatabase(resources));
  char* type = nullptr;
  XrmValue value{};
  if (!database || !XrmGetResource(database.get(), "Xft.dpi", "Xft.Dpi", &type, &value) ||
      value.addr == nullptr) {
    return std::nullopt;
  }
  return ParseDpi(value.addr);
}

}  // namespace display::x11
