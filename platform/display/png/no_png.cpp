/*
 * Defines WritePng without libpng: it throws on each call and never opens the path.
 */
#include "base/printable.h"
#include "display/error.h"
#include "display/png.h"

namespace display {

void WritePng(const Surface&, const std::string& path) {
  throw Error("cannot write screenshot '" + base::Printable(path) + "': this build writes no PNG");
}

}  // namespace display
