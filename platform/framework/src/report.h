#pragma once

#include <exception>
#include <string_view>

namespace afx {

// One line on standard error: "<program>: <what>", nothing in it able to
// break the line or drive the terminal, whoever wrote `what`.
void Report(std::string_view what);
// The same for a failure that ends a run or a message: running out of
// memory reads the same wherever it happens.
void Report(const std::exception& failure);

}  // namespace afx
