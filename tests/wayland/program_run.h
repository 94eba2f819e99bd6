#pragma once

#include <string>
#include <vector>

#include "compositor.h"
#include "server_program.h"

// The program binary, run as a user runs it, under a compositor of the
// tests.
namespace wltest {

class WaylandProgram : public ServerProgram {
 protected:
  WaylandProgram() : ServerProgram(VARNHOLT_DEMO) {}

  // varnholt-demo with `args` as a client of `compositor` (and of no X
  // server), its environment further changed by `environment` as Child
  // takes it, its standard error to a file.
  Child Start(const Compositor& compositor, std::vector<std::string> args,
              const std::vector<std::string>& environment = {}) const;
};

// The arguments that give an offscreen run that size and resolution.
std::vector<std::string> SizeAndDpi(display::Size size, int dpi);

}  // namespace wltest
