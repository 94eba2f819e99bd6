#pragma once

#include <string>
#include <string_view>

namespace base {

// The program's one form of a line for standard error, "<program>: <what>",
// with `what` made printable, so that nothing in it can break the line or
// drive the terminal, whoever wrote it.
std::string Line(std::string_view what);

// Writes Line(what) on standard error in one write, so that no other line
// splits it: an error that ends the run, or what a back end shows otherwise
// than asked while the run goes on.
void WriteLine(std::string_view what);

}  // namespace base
