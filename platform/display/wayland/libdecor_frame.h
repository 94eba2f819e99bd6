#pragma once

#include "protocols.h"

#include <libdecor.h>

#include <string>

#include "asked.h"
#include "libdecor_context.h"

namespace display::wayland {

// libdecor's frame around the surface, which makes the xdg_toplevel: the
// toplevel's way where the compositor draws no frames. What it is asked
// goes into `asked`, the toplevel's.
class LibdecorFrame {
 public:
  LibdecorFrame(const Libdecor& libdecor, wl_surface* surface, const std::string& title, Size ours,
                Asked& asked);
  LibdecorFrame(const LibdecorFrame&) = delete;
  LibdecorFrame& operator=(const LibdecorFrame&) = delete;
  ~LibdecorFrame();

  void Map();
  void SetMaximized(bool maximized);
  void SetMinimized();

 private:
  static void OnConfigure(libdecor_frame* frame, libdecor_configuration* configuration, void* self);
  static void OnClose(libdecor_frame*, void* self);
  static void OnCommit(libdecor_frame*, void* self);
  // We make no popups.
  static void OnDismissPopup(libdecor_frame*, const char*, void*) {}

  // The content size `configuration` asks for, a side of 0 left to us.
  Size ContentSize(libdecor_configuration* configuration) const;
  void Commit(Size size, libdecor_configuration* configuration);
  // Until its plugin is set up, libdecor has no toplevel to ask things of.
  bool HasToplevel() const;

  static libdecor_frame_interface Interface();
  static libdecor_frame_interface kInterface;

  const LibdecorFunctions& f_;
  libdecor_frame* frame_;
  Size ours_;
  Asked& asked_;
};

}  // namespace display::wayland
