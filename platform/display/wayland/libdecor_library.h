#pragma once

#include "protocols.h"

#include <libdecor.h>

#include <memory>
#include <string>

#include "base/shared_library.h"

namespace display::wayland {

// The libdecor functions the back end calls, typed as libdecor.h declares
// them.
struct LibdecorFunctions {
#define VARNHOLT_LIBDECOR(name) decltype(&::name) name;
#include "libdecor_names.h"
#undef VARNHOLT_LIBDECOR
};

// libdecor, loaded only where the compositor draws no frames: linked, it
// would be loaded and relocated at every start, on every display.
class LibdecorLibrary {
 public:
  static constexpr char kSoname[] = "libdecor-0.so.0";

  // Throws std::runtime_error, one line naming the library and what it
  // lacks, when the library or one of the listed functions cannot be found.
  explicit LibdecorLibrary(const std::string& soname = kSoname);

  const LibdecorFunctions& Functions() const { return functions_; }

 private:
  base::Library handle_;
  LibdecorFunctions functions_{};
};

}  // namespace display::wayland
