/*
 * Writes one line for a caught exception, with fixed wording for std::bad_alloc and its
 * subclasses.
 */
#include "report.h"

#include <new>

#include "base/line.h"

namespace framework {

void Report(const std::exception& failure) {
  const bool memory = dynamic_cast<const std::bad_alloc*>(&failure) != nullptr;
  base::WriteLine(memory ? "out of memory" : failure.what());
}

}  // namespace framework
