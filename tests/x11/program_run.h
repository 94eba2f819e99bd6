#pragma once

#include <string>
#include <vector>

#include "server_program.h"
#include "x_server.h"

// The program binary, run as a user runs it, on a server of the tests.
namespace x11test {

class X11Program : public ServerProgram {
 protected:
  X11Program() : ServerProgram(VARNHOLT_DEMO) {}

  // varnholt-demo with `args` on `server`, its standard error to a file.
  Child Start(const XServer& server, std::vector<std::string> args) const;
};

}  // namespace x11test
