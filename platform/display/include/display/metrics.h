#pragma once

#include <chrono>

// The limits every display and the command line share.
namespace display {

// Pixels per inch, the same on both axes.
inline constexpr int kDefaultDpi = 96;
inline constexpr int kMinDpi = 24;
inline constexpr int kMaxDpi = 2400;

// Either side of a client area the system is asked for.
inline constexpr int kLargestClient = 16384;

// How long a display may take to answer its first requests.
inline constexpr std::chrono::seconds kSetUpDeadline{5};

}  // namespace display
