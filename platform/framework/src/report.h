#pragma once

#include <exception>

namespace framework {

// The program's line for a failure that ends a run or a message: running
// out of memory reads the same wherever it happens.
void Report(const std::exception& failure);

}  // namespace framework
