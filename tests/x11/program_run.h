#pragma once

#include <string>
#include <vector>

#include "display/display.h"
#include "server_program.h"
#include "x_server.h"

// The program binary, run as a user runs it, on a server of the tests.
namespace x11test {

class X11Program : public ServerProgram {
 protected:
  X11Program() : ServerProgram(VARNHOLT_DEMO) {}

  // varnholt-demo with `args` on `server`, its standard error to a file.
  Child Start(const XServer& server, std::vector<std::string> args) const;
  // The paint rectangles of the BeginPaint lines that a --trace run has
  // written so far, in order.
  std::vector<display::Rect> Paints() const;
};

}  // namespace x11test
