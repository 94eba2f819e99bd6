#include "base/line.h"

#include <cstdio>

#include "base/identity.h"
#include "base/printable.h"

namespace base {

// What a message quotes is made printable where it is quoted; doing it again
// here changes nothing of that and catches the text that came unquoted.
std::string Line(std::string_view what) {
  std::string line(kProgramName);
  line.append(": ").append(Printable(what)).append("\n");
  return line;
}

void WriteLine(std::string_view what) {
  std::fputs(Line(what).c_str(), stderr);
}

}  // namespace base
