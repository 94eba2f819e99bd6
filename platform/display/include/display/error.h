#pragma once

#include <stdexcept>

namespace display {

// A run-time failure of the display: it could not be opened, it was lost, or
// an output could not be written. The message is one line.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace display
