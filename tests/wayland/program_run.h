#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "child.h"
#include "compositor.h"

// The program binary, run as a user runs it, under a compositor of the
// tests.
namespace wltest {

class WaylandProgram : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // varnholt-demo with `args` as a client of `compositor` (and of no X
  // server), its environment further changed by `environment` as Child
  // takes it, its standard error to a file.
  Child Start(const Compositor& compositor, std::vector<std::string> args,
              const std::vector<std::string>& environment = {}) const;
  std::string ErrorText() const;
  // What an offscreen run with `args` writes as its screenshot: the picture
  // the same size and resolution must give on any compositor.
  std::vector<std::uint32_t> OffscreenPicture(std::vector<std::string> args) const;

  std::filesystem::path folder_;
};

// The arguments that give an offscreen run that size and resolution.
std::vector<std::string> SizeAndDpi(display::Size size, int dpi);

}  // namespace wltest
