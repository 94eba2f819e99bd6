#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "display/display.h"
#include "x_server.h"

// The program binary, run as a user runs it, on a server of the tests.
namespace x11test {

class X11Program : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // varnholt-demo with `args` on `server`, its standard error to a file.
  Child Start(const XServer& server, std::vector<std::string> args) const;
  std::string ErrorText() const;
  // What an offscreen run with `args` writes as its screenshot: the picture
  // the same options must give on any server.
  std::vector<std::uint32_t> OffscreenPicture(std::vector<std::string> args) const;
  // The paint rectangles of the BeginPaint lines that a --trace run has
  // written so far, in order.
  std::vector<display::Rect> Paints() const;

  std::filesystem::path folder_;
};

}  // namespace x11test
