#include "report.h"

#include <cstdio>
#include <new>
#include <string>

#include "base/identity.h"
#include "base/printable.h"

namespace afx {

// What a message quotes is made printable where it is quoted; doing it again
// here changes nothing of that and catches the text that came unquoted.
void Report(std::string_view what) {
  const std::string shown = base::Printable(what);
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(base::kProgramName.size()),
               base::kProgramName.data(), shown.c_str());
}

void Report(const std::exception& failure) {
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
    Report("out of memory");
  } else {
    Report(failure.what());
  }
}

}  // namespace afx
