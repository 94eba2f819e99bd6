#pragma once

#include <png.h>

#include <memory>
#include <string>

#include "base/shared_library.h"

namespace display {

// The libpng functions the writer calls, typed as png.h declares them.
struct PngFunctions {
#define VARNHOLT_LIBPNG(name) decltype(&::name) name;
#include "libpng_names.h"
#undef VARNHOLT_LIBPNG
};

// libpng, loaded only while a PNG is written: linked, it would be loaded and
// relocated, with libz, at every start of the program.
class PngLibrary {
 public:
  // The library png.h belongs to, so that the functions match their types.
  static std::string HeaderSoname();

  // Throws std::runtime_error, one line naming the library and what it
  // lacks, when the library or one of the listed functions cannot be found.
  explicit PngLibrary(const std::string& soname = HeaderSoname());

  const PngFunctions& Functions() const { return functions_; }

 private:
  base::Library handle_;
  PngFunctions functions_{};
};

}  // namespace display
