#pragma once

#include <string>

// libwayland writes its complaints to fd 2 on its own; they go into the
// program's one line instead.
namespace display::wayland {

// From the first call on, for the rest of the process, the library's log
// is kept here rather than printed.
void CaptureLibraryLog();
// The last thing it said, trimmed and printable; empty if nothing.
std::string LastLibraryWords();

}  // namespace display::wayland
