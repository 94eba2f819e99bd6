#pragma once

#include <string_view>

namespace afx {

// One line on standard error: "<program>: <what>".
void Report(std::string_view what);

}  // namespace afx
