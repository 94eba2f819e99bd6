#pragma once

#include <cerrno>
#include <system_error>

namespace display {

// What the last failed system call said, to throw.
inline std::system_error LastError() {
  return std::system_error(errno, std::generic_category());
}

}  // namespace display
