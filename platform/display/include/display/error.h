#pragma once

#include <cerrno>
#include <cstring>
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

// A window's buffer the system would not make, in its words (`error` is
// errno): a descriptor or file-size limit is not a lack of memory.
inline Error NoBufferFor(Size client, int error) {
  if (error == ENOMEM) return OutOfMemoryFor(client);
  return Error("cannot make the buffer of a " + std::to_string(client.width) + "x" +
               std::to_string(client.height) + " window: " + std::strerror(error));
}

}  // namespace display
