#pragma once

// First: libdecor.h includes the Wayland headers.
#include "libwayland.h"

#include <libdecor.h>

#include <memory>
#include <string>

#include "base/shared_library.h"

namespace display::wayland {

// The libdecor functions the back end calls, typed as libdecor.h declares
// them.
struct LibdecorFunctions {
  decltype(&libdecor_new) new_;
  decltype(&libdecor_unref) unref;
  decltype(&libdecor_dispatch) dispatch;
  decltype(&libdecor_decorate) decorate;
  decltype(&libdecor_frame_unref) frame_unref;
  decltype(&libdecor_frame_set_title) frame_set_title;
  decltype(&libdecor_frame_set_app_id) frame_set_app_id;
  decltype(&libdecor_frame_set_maximized) frame_set_maximized;
  decltype(&libdecor_frame_unset_maximized) frame_unset_maximized;
  decltype(&libdecor_frame_set_minimized) frame_set_minimized;
  decltype(&libdecor_frame_map) frame_map;
  decltype(&libdecor_frame_commit) frame_commit;
  decltype(&libdecor_frame_get_xdg_toplevel) frame_get_xdg_toplevel;
  decltype(&libdecor_state_new) state_new;
  decltype(&libdecor_state_free) state_free;
  decltype(&libdecor_configuration_get_content_size) configuration_get_content_size;
};

// libdecor, loaded only where the compositor draws no frames: linked, it
// would be loaded and relocated at every start, on every display.
class LibdecorLibrary {
 public:
  static constexpr char kSoname[] = "libdecor-0.so.0";

  // Throws std::runtime_error, one line, when the library or one of its
  // functions cannot be found.
  explicit LibdecorLibrary(const std::string& soname = kSoname);

  const LibdecorFunctions& Functions() const { return functions_; }

 private:
  base::Library handle_;
  LibdecorFunctions functions_{};
};

}  // namespace display::wayland
