#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Outside text (a path, a display name, an option's value, a server's
// reason) as it may stand in a one-line message: printable UTF-8 stays;
// control characters (C0, DEL, C1), invalid UTF-8, the line and paragraph
// separators and the bidirectional controls show byte by byte as \xNN, so
// that nothing can break the line or drive the terminal.
std::string Printable(std::string_view text);

// `text` without the blanks, tabs and line ends around it, as what a
// library says is shown in a line of its own.
std::string_view Trimmed(std::string_view text);

// More of what a library says than any reason worth showing on one line.
inline constexpr std::size_t kLongestQuote = 512;

}  // namespace base
