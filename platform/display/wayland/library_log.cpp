/*
 * Catches libwayland's client log in one process-wide buffer that holds the latest message until
 * it is asked for. Apart from that, it tells protocol log lines by the shape of their time stamp.
 */
#include "library_log.h"

#include "protocols.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "base/printable.h"

namespace display::wayland {
namespace {

// The handler takes no context: the log is the process's.
std::array<char, base::kLongestQuote + 1> lastWords{};

// A message longer than the buffer is cut, still terminated, and each one overwrites the last.
void Keep(const char* format, va_list args) {
  std::vsnprintf(lastWords.data(), lastWords.size(), format, args);
}

}  // namespace

void CaptureLibraryLog() {
  lastWords.front() = '\0';
  wl_log_set_handler_client(&Keep);
}

std::string LastLibraryWords() {
  return base::Printable(base::Trimmed(lastWords.data()));
}

// The time stamp: milliseconds as "%7u.%03u" in brackets, then a space.
bool IsProtocolLogLine(std::string_view line) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (!line.starts_with('[')) return false;
  const std::size_t close = line.find("] ");
  const std::size_t dot = line.find('.');
  // Exactly three characters of fraction: in "[   1234.567]  -> " the dot is at 8 and the bracket
  // at 12.
  if (close == std::string_view::npos || dot == std::string_view::npos || close != dot + 4) {
    return false;
  }
  const std::string_view whole = line.substr(1, dot - 1);
  // All spaces gives npos, on which substr would throw; the min makes it an empty string, refused
  // below.
  const std::string_view digits =
      whole.substr(std::min(whole.find_first_not_of(' '), whole.size()));
  return !digits.empty() && std::all_of(digits.begin(), digits.end(), isDigit) &&
         std::all_of(line.begin() + static_cast<std::ptrdiff_t>(dot) + 1,
                     line.begin() + static_cast<std::ptrdiff_t>(close), isDigit);
}

}  // namespace display::wayland
