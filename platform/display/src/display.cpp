#include "display/display.h"

#include "backends.h"

namespace display {

std::unique_ptr<Display> Open(const Options& options) {
  return options.offscreen ? OpenOffscreen(options) : OpenX11(options);
}

}  // namespace display
