#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A PNG file as a reader sees it, decoded independently of the writer.
struct PngImage {
  int width = 0;
  int height = 0;
  int bit_depth = 0;                  // from IHDR
  int color_type = 0;                 // from IHDR: 2 is RGB
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row
};

// Throws std::runtime_error when the bytes are not a readable PNG.
PngImage DecodePng(const std::string& bytes);

// Throws std::runtime_error when the file is not a readable PNG.
PngImage ReadPng(const std::string& path);
