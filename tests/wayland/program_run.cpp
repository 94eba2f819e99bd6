/*
 * Runs the demo under a test's compositor, and spells out the size and resolution arguments for an
 * offscreen run.
 */
#include "program_run.h"

#include <utility>

namespace wltest {

Child WaylandProgram::Start(const Compositor& compositor, std::vector<std::string> args,
                            const std::vector<std::string>& environment) const {
  std::vector<std::string> env = compositor.ClientEnvironment();
  // Appended, so that the caller's entries come after the compositor's own.
  env.insert(env.end(), environment.begin(), environment.end());
  return StartWith(std::move(args), env);
}

std::vector<std::string> SizeAndDpi(display::Size size, int dpi) {
  return {"--size", std::to_string(size.width) + "x" + std::to_string(size.height), "--dpi",
          std::to_string(dpi)};
}

}  // namespace wltest
