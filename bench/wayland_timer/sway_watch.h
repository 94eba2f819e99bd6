#pragma once

#include <string>

#include "watch.h"

// Sway's window events, subscribed to through its IPC socket ($SWAYSOCK).
namespace timer {

class SwayWatch : public Watch {
 public:
  // Throws std::runtime_error when sway cannot be reached or refuses.
  SwayWatch();

  // The "new" window event of the child's view: sway sends it as it maps
  // the view, on its first commit with a buffer.
  std::int64_t FirstBuffer(Child& child, Milliseconds limit) override;

 protected:
  bool Next(std::string& unit) override;
};

}  // namespace timer
