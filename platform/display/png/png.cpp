#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "base/printable.h"
#include "display/display.h"
#include "display/png.h"
#include "output_file.h"
#include "png_library.h"

namespace display {

namespace {

// What libpng needs while it writes, and what it leaves behind when it fails.
// libpng hands its callbacks nothing but its own struct; getting a pointer of
// ours back out of it takes a libpng function, which the callbacks could only
// reach through that pointer. So they find the encoding in progress here.
struct Encoding {
  Encoding(const PngFunctions& lib, std::FILE* file) : lib(lib), file(file) { current = this; }
  Encoding(const Encoding&) = delete;
  Encoding& operator=(const Encoding&) = delete;
  ~Encoding() { current = nullptr; }

  static inline thread_local Encoding* current = nullptr;

  const PngFunctions& lib;
  std::FILE* file;
  int write_errno = 0;
  char message[128] = {};
};

// Leaves by longjmp, so nothing on the way may need a destructor.
void OnError(png_structp png, png_const_charp message) {
  Encoding& encoding = *Encoding::current;
  std::snprintf(encoding.message, sizeof encoding.message, "%s", message);
  encoding.lib.png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  Encoding& encoding = *Encoding::current;
  if (std::fwrite(data, 1, length, encoding.file) != length) {
    encoding.write_errno = errno;
    encoding.lib.png_error(png, "write failed");
  }
}

// The file is flushed when it is committed.
void OnFlush(png_structp) {}

class PngWriter {
 public:
  explicit PngWriter(const Encoding& encoding)
      : lib_(encoding.lib),
        png_(lib_.png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning)),
        info_(png_ ? lib_.png_create_info_struct(png_) : nullptr) {
    if (png_) lib_.png_set_write_fn(png_, nullptr, OnWrite, OnFlush);
  }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;
  ~PngWriter() { lib_.png_destroy_write_struct(&png_, &info_); }

  bool Ready() const { return info_ != nullptr; }
  const PngFunctions& Lib() const { return lib_; }
  png_structp Png() const { return png_; }
  png_infop Info() const { return info_; }

 private:
  const PngFunctions& lib_;
  png_structp png_;
  png_infop info_;
};

void ToRgb(const std::uint32_t* pixels, int width, png_bytep rgb) {
  for (int x = 0; x < width; ++x, rgb += 3) {
    rgb[0] = static_cast<png_byte>(pixels[x] >> 16);
    rgb[1] = static_cast<png_byte>(pixels[x] >> 8);
    rgb[2] = static_cast<png_byte>(pixels[x]);
  }
}

// False when libpng failed. `row` holds one row of RGB; it is made by the
// caller because a longjmp out of here would skip its destructor.
bool Encode(const PngWriter& writer, const Surface& surface, png_bytep row) {
  const PngFunctions& lib = writer.Lib();
  png_structp png = writer.Png();
  if (setjmp(*lib.png_set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)))) return false;
  lib.png_set_IHDR(png, writer.Info(), static_cast<png_uint_32>(surface.width),
                   static_cast<png_uint_32>(surface.height), 8, PNG_COLOR_TYPE_RGB,
                   PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Screenshots are mostly flat colour: run-length deflate of unfiltered rows
  // is four times faster than the default and the file barely larger.
  lib.png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  lib.png_set_compression_strategy(png, Z_RLE);
  lib.png_write_info(png, writer.Info());
  for (int y = 0; y < surface.height; ++y) {
    ToRgb(surface.Row(y), surface.width, row);
    lib.png_write_row(png, row);
  }
  lib.png_write_end(png, nullptr);
  return true;
}

// Why the surface cannot be written at all, or null.
const char* Unwritable(const Surface& surface) {
  if (surface.width <= 0 || surface.height <= 0) return "the image is empty";
  if (surface.pixels == nullptr || surface.stride < surface.width) return "the image is invalid";
  return nullptr;
}

void WriteFile(const Surface& surface, const std::string& path) {
  if (const char* reason = Unwritable(surface)) throw std::runtime_error(reason);
  const PngLibrary library;
  OutputFile file(path);
  Encoding encoding(library.Functions(), file.Stream());
  const PngWriter writer(encoding);
  if (!writer.Ready()) throw std::runtime_error("out of memory");
  std::vector<png_byte> row(static_cast<std::size_t>(surface.width) * 3);
  if (!Encode(writer, surface, row.data())) {
    if (encoding.write_errno != 0) {
      throw std::system_error(encoding.write_errno, std::generic_category());
    }
    throw std::runtime_error(encoding.message);
  }
  file.Commit();
}

}  // namespace

void WritePng(const Surface& surface, const std::string& path) {
  try {
    WriteFile(surface, path);
  } catch (const std::system_error& error) {
    throw Error("cannot write screenshot '" + base::Printable(path) +
                "': " + error.code().message());
  } catch (const std::exception& error) {
    throw Error("cannot write screenshot '" + base::Printable(path) + "': " + error.what());
  }
}

}  // namespace display
