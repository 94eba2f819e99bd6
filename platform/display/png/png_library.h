#pragma once

#include <png.h>

#include <memory>
#include <string>

#include "base/shared_library.h"

namespace display {

// The libpng functions the writer calls, typed as png.h declares them.
struct PngFunctions {
  decltype(&png_create_write_struct) create_write_struct;
  decltype(&png_create_info_struct) create_info_struct;
  decltype(&png_destroy_write_struct) destroy_write_struct;
  decltype(&png_set_write_fn) set_write_fn;
  decltype(&png_error) error;
  decltype(&png_set_longjmp_fn) set_longjmp_fn;
  decltype(&png_longjmp) longjmp;
  decltype(&png_set_IHDR) set_IHDR;
  decltype(&png_set_filter) set_filter;
  decltype(&png_set_compression_strategy) set_compression_strategy;
  decltype(&png_write_info) write_info;
  decltype(&png_write_row) write_row;
  decltype(&png_write_end) write_end;
};

// libpng, loaded only while a PNG is written: linked, it would be loaded and
// relocated, with libz, at every start of the program.
class PngLibrary {
 public:
  // The library png.h belongs to, so that the functions match their types.
  static std::string HeaderSoname();

  // Throws std::runtime_error, one line, when the library or one of its
  // functions cannot be found.
  explicit PngLibrary(const std::string& soname = HeaderSoname());

  const PngFunctions& Functions() const { return functions_; }

 private:
  base::Library handle_;
  PngFunctions functions_{};
};

}  // namespace display
