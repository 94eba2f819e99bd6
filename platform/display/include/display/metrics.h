#pragma once

#include <chrono>

// The limits every display and the command line share.
namespace display {

// Pixels per inch, the same on both axes.
inline constexpr int kDefaultDpi = 96;
inline constexpr int kMinDpi = 24;
inline constexpr int kMaxDpi = 2400;

// A display's integer scale, whose resolution, 96 times it, stays one the
// platform holds.
inline constexpr int kLargestScale = kMaxDpi / kDefaultDpi;

// Either side of a client area the system is asked for.
inline constexpr int kLargestClient = 16384;

// Either side of a window or screen in pixels, as a window system holds it
// (X sizes are 16-bit): what a server or compositor says is bounded to it
// before any arithmetic.
inline constexpr int kLargestSide = 32767;

// How long a display may take to answer its first requests.
inline constexpr std::chrono::seconds kSetUpDeadline{5};

}  // namespace display
