// Build-time tool: turns square PNG files into a C++ source of 0xAARRGGBB
// pixel arrays, so that the program shows its icon without decoding PNG at
// run time.
//
//   embed_icons OUTPUT.cpp PNG...   (smallest first)

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A square picture: size is both width and height, and pixels holds size * size values, row by
// row.
struct Picture {
  int size = 0;
  std::vector<std::uint32_t> pixels;
};

Picture Decode(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read '" + path + "'");
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    throw std::runtime_error("'" + path + "' is not a PNG file: " + image.message);
  }
  if (image.width != image.height || image.width == 0 || image.width > 1024) {
    // An image begun but not finished still holds libpng's read state, which has to be freed here;
    // png_image_finish_read frees it itself, whether it succeeds or not.
    png_image_free(&image);
    throw std::runtime_error("'" + path + "' is not a square of 1 to 1024 pixels");
  }
  // Set before PNG_IMAGE_SIZE, which works from the format: four bytes a pixel here, so a 16 by 16
  // icon needs 1024.
  image.format = PNG_FORMAT_ARGB;
  std::vector<png_byte> argb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr)) {
    throw std::runtime_error("'" + path + "': " + image.message);
  }
  Picture picture{static_cast<int>(image.width), {}};
  // Bytes come as alpha, red, green, blue, so FF 12 34 56 becomes 0xFF123456 whatever the
  // machine's byte order.
  for (std::size_t i = 0; i + 3 < argb.size(); i += 4) {
    picture.pixels.push_back(std::uint32_t{argb[i]} << 24 | std::uint32_t{argb[i + 1]} << 16 |
                             std::uint32_t{argb[i + 2]} << 8 | argb[i + 3]);
  }
  return picture;
}

// Writes one array per picture, kPixels0, kPixels1 and so on, then a table pairing each with its
// size in the order given; the table must follow the arrays it names. EmbeddedIcon and
// ApplicationIconData have to agree with embedded_icons.h, or the generated source will not
// compile.
std::string Source(const std::vector<Picture>& pictures) {
  std::ostringstream out;
  out << "// Made by embed_icons from the icon's PNG files at build time.\n"
         "#include \"embedded_icons.h\"\n\nnamespace user {\nnamespace {\n\n";
  for (std::size_t n = 0; n < pictures.size(); ++n) {
    out << "constexpr std::uint32_t kPixels" << n << "[] = {";
    char hex[16];
    for (std::size_t i = 0; i < pictures[n].pixels.size(); ++i) {
      // Eleven characters and the terminator, so 16 bytes are enough.
      std::snprintf(hex, sizeof hex, "0x%08X,", static_cast<unsigned>(pictures[n].pixels[i]));
      out << (i % 8 == 0 ? "\n    " : " ") << hex;
    }
    out << "\n};\n\n";
  }
  out << "constexpr EmbeddedIcon kIcons[] = {\n";
  for (std::size_t n = 0; n < pictures.size(); ++n) {
    out << "    {" << pictures[n].size << ", kPixels" << n << "},\n";
  }
  out << "};\n\n}  // namespace\n\n"
         "std::span<const EmbeddedIcon> ApplicationIconData() { return kIcons; }\n\n"
         "}  // namespace user\n";
  return out.str();
}

// Through a temporary file, so that a failed run leaves no half-written
// source for the next build to compile.
void Write(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the check, because buffered text may fail to be written only when it is
    // flushed.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary);
      throw std::runtime_error("cannot write '" + temporary + "'");
    }
  }
  std::error_code error;
  // The temporary file sits beside the target, so the rename need not cross file systems and can
  // replace an older output.
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary);
    throw std::runtime_error("cannot rename '" + temporary + "' to '" + path + "'");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("embed_icons: usage: embed_icons OUTPUT.cpp PNG... (smallest first)\n", stderr);
    return 2;
  }
  try {
    std::vector<Picture> pictures;
    for (int i = 2; i < argc; ++i) {
      pictures.push_back(Decode(argv[i]));
      // Equal sizes are refused too: 16, 32, 32 fails at the third. IconPictures later relies on
      // this order.
      if (pictures.size() > 1 && pictures.back().size <= pictures[pictures.size() - 2].size) {
        throw std::runtime_error(std::string("'") + argv[i] +
                                 "' is not larger than the one before");
      }
    }
    Write(argv[1], Source(pictures));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "embed_icons: %s\n", error.what());
    return 1;
  }
  return 0;
}
