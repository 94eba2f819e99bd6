#pragma once

#include <cstdint>
#include <string>

#include "compositor_watch.h"

// Sway's window events, subscribed to through its IPC socket ($SWAYSOCK).
namespace startup {

class SwayWatch : public CompositorWatch {
 public:
  // Makes every window floating and subscribes to window events. Throws
  // std::runtime_error when sway cannot be reached or refuses.
  SwayWatch();

 protected:
  // The "new" window event of the child's view: sway sends it as it maps
  // the view, on its first commit with a buffer.
  std::int64_t FirstBuffer(Child& child, Milliseconds limit) override;
  bool Next(std::string& unit) override;

 private:
  // Sends a message and waits for a reply that says it succeeded.
  void Ask(std::uint32_t type, const std::string& payload, const char* what);
};

}  // namespace startup
