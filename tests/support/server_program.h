#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "child.h"
#include "scratch_dir.h"

// What an offscreen run of the program `binary` with `args`, of no server at
// all, writes as its screenshot, made in `dir`: the picture that the same
// options must give on any server.
std::vector<std::uint32_t> OffscreenPicture(const std::string& binary, const ScratchDir& dir,
                                            std::vector<std::string> args);

// The program binary, run as a user runs it, on a server that the test
// started: the one shape of the X11 and the Wayland program suites, which
// say what the environment of a client of their server is.
class ServerProgram : public ::testing::Test {
 protected:
  explicit ServerProgram(std::string binary);

  // The program with `args`, its environment changed by `environment` as
  // Child takes it, its standard error to a file.
  Child StartWith(std::vector<std::string> args, const std::vector<std::string>& environment) const;
  // What it has written to standard error so far.
  std::string ErrorText() const;
  // The same, of this program, in the test's folder.
  std::vector<std::uint32_t> OffscreenPicture(std::vector<std::string> args) const;

  const std::string binary_;
  const ScratchDir scratch_;
  const std::filesystem::path folder_ = scratch_.Path();  // the test's files
};
