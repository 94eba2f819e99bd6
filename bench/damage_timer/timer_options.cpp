/*
 * Parses the leading options of a command line and stops at the first word without "--", or just
 * past a bare "--", so that the rest may hold options of its own.
 */
#include "timer_options.h"

#include <exception>
#include <optional>
#include <string>

namespace timer {
namespace {

std::optional<std::chrono::milliseconds> Milliseconds(const std::string& text) {
  std::size_t used = 0;
  try {
    const long value = std::stol(text, &used);
    // The whole word must be a number: for "150ms" stol uses 3 of 5 characters, so it is refused.
    if (used == text.size() && value > 0 && value <= 600'000) {
      return std::chrono::milliseconds(value);
    }
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

int ParseTimerOptions(int argc, char** argv, TimerOptions& options) {
  int i = 1;
  while (i < argc && std::string(argv[i]).rfind("--", 0) == 0) {
    const std::string option = argv[i++];
    if (option == "--") break;
    if (option == "--events") {
      options.events = true;
      continue;
    }
    if (option != "--quiet" && option != "--limit") return -1;
    const auto value = i < argc ? Milliseconds(argv[i++]) : std::nullopt;
    if (!value) return -1;
    (option == "--quiet" ? options.quiet : options.limit) = *value;
  }
  return i;
}

}  // namespace timer
