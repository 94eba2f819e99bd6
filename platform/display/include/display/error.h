#pragma once

#include <stdexcept>
#include <string>

#include "display/rect.h"

namespace display {

// A run-time failure of the display: it could not be opened, it was lost, or
// an output could not be written. The message is one line.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One wording, on every display, for a window there is no memory for.
inline Error OutOfMemoryFor(Size client) {
  return Error("out of memory for a " + std::to_string(client.width) + "x" +
               std::to_string(client.height) + " window");
}

}  // namespace display
