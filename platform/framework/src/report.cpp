#include "report.h"

#include <cstdio>

#include "base/identity.h"

namespace afx {

void Report(std::string_view what) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(base::kProgramName.size()),
               base::kProgramName.data(), static_cast<int>(what.size()), what.data());
}

}  // namespace afx
