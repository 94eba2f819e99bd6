#pragma once

#include <string_view>

namespace display::x11 {

// One line on standard error, as the program's own errors are: for what
// the back end shows otherwise than asked and the run goes on.
void Warn(std::string_view what);

}  // namespace display::x11
