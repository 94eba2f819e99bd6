#pragma once

#include <string_view>

namespace display {

// How an error that leaves the run without a display ends: with a command
// that shows the window all the same.
inline constexpr std::string_view kNoDisplayHint =
    " (use --offscreen --screenshot FILE to write the window to a PNG file instead)";

}  // namespace display
