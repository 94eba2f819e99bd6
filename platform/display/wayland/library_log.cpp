#include "library_log.h"

#include "protocols.h"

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

}  // namespace

void CaptureLibraryLog() {
  wl_log_set_handler_client(&Keep);
}

std::string LastLibraryWords() {
  return base::Printable(base::Trimmed(lastWords.data()));
}

}  // namespace display::wayland
