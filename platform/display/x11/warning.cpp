#include "warning.h"

#include <cstdio>
#include <string>

#include "base/identity.h"

namespace display::x11 {

void Warn(std::string_view what) {
  // One write, so that the line is not split by another's.
  std::string line(base::kProgramName);
  line.append(": ").append(what).append("\n");
  std::fputs(line.c_str(), stderr);
}

}  // namespace display::x11
