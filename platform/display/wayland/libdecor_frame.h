#pragma once

#include "protocols.h"

#include <libdecor.h>

#include <optional>
#include <string>

#include "libdecor_context.h"
#include "role.h"

namespace display::wayland {

// libdecor's toplevel around the surface, with the frame its plugin draws
// in subsurfaces of its own: the surface stays the client area alone.
class LibdecorFrame final : public Role {
 public:
  LibdecorFrame(const Libdecor& libdecor, wl_surface* surface, const std::string& title, Size ours);
  LibdecorFrame(const LibdecorFrame&) = delete;
  LibdecorFrame& operator=(const LibdecorFrame&) = delete;
  ~LibdecorFrame() override;

  void Map() override;
  void SetMaximized(bool maximized) override;
  void SetMinimized() override;
  // libdecor has answered it already, as it could only in its handler.
  void Ack(std::uint32_t) override {}
  std::optional<Configure> TakeConfigure() override;
  bool TakeClose() override;
  bool TakeCommit() override;

 private:
  static void OnConfigure(libdecor_frame* frame, libdecor_configuration* configuration, void* self);
  static void OnClose(libdecor_frame*, void* self);
  static void OnCommit(libdecor_frame*, void* self);
  // We make no popups.
  static void OnDismissPopup(libdecor_frame*, const char*, void*) {}

  // The content size `configuration` asks for, a side of 0 left to us.
  Size Asked(libdecor_configuration* configuration) const;
  void Commit(Size size, libdecor_configuration* configuration);
  // Until its plugin is set up, libdecor has no toplevel to ask things of.
  bool HasToplevel() const;

  static libdecor_frame_interface Interface();
  static libdecor_frame_interface kInterface;

  const LibdecorFunctions& f_;
  libdecor_frame* frame_;
  Size ours_;
  std::optional<Configure> done_;
  bool close_ = false;
  bool commit_ = false;
};

}  // namespace display::wayland
