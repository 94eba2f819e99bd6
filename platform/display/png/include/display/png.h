#pragma once

#include <string>

#include "display/surface.h"

namespace display {

// Writes `surface` as an 8-bit RGB PNG through a temporary file beside
// `path`, renamed into place. Throws display::Error, one line naming the
// file; `path` is untouched on failure.
void WritePng(const Surface& surface, const std::string& path);

}  // namespace display
