#pragma once

#include <string>
#include <string_view>

// libwayland writes its complaints to fd 2 on its own; they go into the
// program's one line instead.
namespace display::wayland {

// From the first call on, for the rest of the process, the library's log
// is kept here rather than printed; each call forgets what it said before.
void CaptureLibraryLog();
// The last thing it said, trimmed and printable; empty if nothing.
std::string LastLibraryWords();

// Whether `line` is one of the protocol log that WAYLAND_DEBUG asks the
// library for, which it writes with stdio, "[   1234.567]  -> ...": a
// person's to read as it is.
bool IsProtocolLogLine(std::string_view line);

}  // namespace display::wayland
