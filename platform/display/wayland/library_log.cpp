#include "library_log.h"

#include <wayland-client-core.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "base/printable.h"

namespace display::wayland {
namespace {

// More than any reason worth showing on one line.
constexpr std::size_t kLongest = 512;

// The handler takes no context: the log is the process's.
std::array<char, kLongest + 1> lastWords{};

void Keep(const char* format, va_list args) {
  std::vsnprintf(lastWords.data(), lastWords.size(), format, args);
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

void CaptureLibraryLog() {
  wl_log_set_handler_client(&Keep);
}

std::string LastLibraryWords() {
  return base::Printable(Trimmed(lastWords.data()));
}

}  // namespace display::wayland
