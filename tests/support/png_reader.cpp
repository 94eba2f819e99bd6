/*
 * Decodes a PNG in two passes over the same bytes: the bit depth and colour type come straight
 * from the header, the size and pixels from libpng's simplified API. That API converts to the
 * format asked for, so its output no longer tells how the file was stored.
 */
#include "png_reader.h"

#include <png.h>

#include <stdexcept>

#include "read_file.h"

namespace {

// IHDR is the first chunk: signature (8), length (4), type (4), width (4),
// height (4), then bit depth and colour type.
void ReadHeader(const std::string& bytes, PngImage& image) {
  // 26 bytes reach just past the colour type at offset 25.
  if (bytes.size() < 26 || bytes.compare(12, 4, "IHDR") != 0) {
    throw std::runtime_error("no IHDR chunk");
  }
  image.bit_depth = static_cast<unsigned char>(bytes[24]);
  image.color_type = static_cast<unsigned char>(bytes[25]);
}

}  // namespace

PngImage DecodePng(const std::string& bytes) {
  PngImage result;
  ReadHeader(bytes, result);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    throw std::runtime_error(image.message);
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    throw std::runtime_error(image.message);
  }
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    // Packs three bytes into one pixel: 0x12, 0x34, 0x56 become 0x123456.
    result.pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 |
                            rgb[i + 2]);
  }
  return result;
}

PngImage ReadPng(const std::string& path) {
  return DecodePng(ReadFile(path));
}
