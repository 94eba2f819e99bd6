#pragma once

#include <filesystem>
#include <string>

// The whole file, byte for byte, read to its end (so /proc files, which
// report no size, come whole too). Throws std::runtime_error naming the file
// when it cannot be opened or read (missing, a directory): a missing file is
// an error, never "".
std::string ReadFile(const std::filesystem::path& path);
