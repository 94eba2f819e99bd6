#pragma once

#include <cstdio>

#include "results.h"

namespace bench {

// Prints every ratio of medians whose figures `results` holds, with its
// spread and, where it has one, its target and whether it holds. The
// targets live here alone.
void PrintRatios(const Results& results, std::FILE* out);

}  // namespace bench
