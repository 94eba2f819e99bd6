#pragma once

#include "protocols.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "display/rect.h"
#include "toplevel.h"

namespace display::wayland {

struct Client;

// What makes a surface a top-level window while it is shown: an
// xdg_toplevel of our own, or libdecor's, with a frame drawn around it.
class Role {
 public:
  virtual ~Role() = default;

  // The first commit, which asks for the first configure.
  virtual void Map() = 0;
  virtual void SetMaximized(bool maximized) = 0;
  virtual void SetMinimized() = 0;
  // Answers the configure of `serial`, the last one taken.
  virtual void Ack(std::uint32_t serial) = 0;

  // The last configure since the previous take; those before it are
  // superseded and need no answer.
  virtual std::optional<Configure> TakeConfigure() = 0;
  virtual bool TakeClose() = 0;
  // Whether what is drawn around the surface waits for a commit of it.
  virtual bool TakeCommit() = 0;
};

// libdecor's where the client has it, else our own. `ours` is the size a
// configure of 0x0 leaves the window at.
std::unique_ptr<Role> NewRole(const Client& client, wl_surface* surface, const std::string& title,
                              Size ours);

}  // namespace display::wayland
