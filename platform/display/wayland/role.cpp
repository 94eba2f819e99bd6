/*
 * Puts a Toplevel behind the Role interface for clients without libdecor. Requests and taken
 * events pass straight through to it; only mapping works on the surface itself.
 */
#include "role.h"

#include "client.h"
#include "libdecor_frame.h"

namespace display::wayland {
namespace {

// Our own toplevel, whose frame, if any, the compositor draws.
class XdgRole final : public Role {
 public:
  // The surface is borrowed, and must outlive this object.
  XdgRole(const Connection& connection, wl_surface* surface, const std::string& title)
      : surface_(surface), toplevel_(connection, surface, title) {}

  // No buffer may be attached yet: xdg-shell forbids one before the first configure is answered.
  void Map() override { wl_surface_commit(surface_); }
  void SetMaximized(bool maximized) override { toplevel_.SetMaximized(maximized); }
  void SetMinimized() override { toplevel_.SetMinimized(); }
  void Ack(std::uint32_t serial) override { toplevel_.Ack(serial); }
  std::optional<Configure> TakeConfigure() override { return toplevel_.TakeConfigure(); }
  bool TakeClose() override { return toplevel_.TakeClose(); }
  // Nothing on our side is drawn around the surface, so no commit is waited for.
  bool TakeCommit() override { return false; }

 private:
  wl_surface* surface_;
  Toplevel toplevel_;
};

}  // namespace

std::unique_ptr<Role> NewRole(const Client& client, wl_surface* surface, const std::string& title,
                              Size ours) {
  if (client.libdecor)
    return std::make_unique<LibdecorFrame>(*client.libdecor, surface, title, ours);
  return std::make_unique<XdgRole>(client.connection, surface, title);
}

}  // namespace display::wayland
