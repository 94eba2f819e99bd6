#include "resources.h"

#include <X11/Xresource.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <type_traits>

namespace display::x11 {
namespace {

struct DatabaseCloser {
  void operator()(XrmDatabase database) const { XrmDestroyDatabase(database); }
};
using Database = std::unique_ptr<std::remove_pointer_t<XrmDatabase>, DatabaseCloser>;

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<int> ParseDpi(std::string_view text) {
  text = Trimmed(text);
  double value = 0;
  // from_chars, unlike strtod, ignores the locale's decimal comma.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  const double rounded = std::floor(value + 0.5);
  if (rounded < 24 || rounded > 2400) return std::nullopt;
  return static_cast<int>(rounded);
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
