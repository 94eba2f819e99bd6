#pragma once

#include <memory>

#include "display/display.h"

// The back ends, known to display.cpp only.
namespace display {

std::unique_ptr<Display> OpenOffscreen(const Options& options);
// Throws Error naming the display when it cannot be opened.
std::unique_ptr<Display> OpenX11(const Options& options);
std::unique_ptr<Display> OpenWayland(const Options& options);
// Whether the environment names a compositor, or its default socket is
// there: only then is Wayland tried first.
bool WaylandOffered();
// The page's canvas, in a build for the browser.
std::unique_ptr<Display> OpenWeb(const Options& options);

}  // namespace display
