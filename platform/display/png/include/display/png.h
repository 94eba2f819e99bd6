#pragma once

#include <string>

#include "display/surface.h"

namespace display {

// Writes `surface` as an 8-bit RGB PNG to `path`: "-" is standard output; a
// FIFO or a character device is written straight; a new or regular file
// (through any symbolic links) is written beside itself and renamed into
// place, keeping its mode, owner and group; anything else is refused. Throws
// display::Error, one line naming the path; a file to replace is untouched
// on failure.
void WritePng(const Surface& surface, const std::string& path);

}  // namespace display
