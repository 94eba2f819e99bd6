#pragma once

#include <string_view>

namespace base {

// One line on standard error, as the program's own errors are: for what a
// back end shows otherwise than asked while the run goes on.
void Warn(std::string_view what);

}  // namespace base
