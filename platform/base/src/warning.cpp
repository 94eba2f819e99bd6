#include "base/warning.h"

#include <cstdio>
#include <string>

#include "base/identity.h"

namespace base {

void Warn(std::string_view what) {
  // One write, so that the line is not split by another's.
  std::string line(kProgramName);
  line.append(": ").append(what).append("\n");
  std::fputs(line.c_str(), stderr);
}

}  // namespace base
