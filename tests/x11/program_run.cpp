/*
 * Starts the program through StartWith, in the environment OnlyX builds from the server's name.
 */
#include "program_run.h"

#include <utility>

namespace x11test {

Child X11Program::Start(const XServer& server, std::vector<std::string> args) const {
  return StartWith(std::move(args), OnlyX(server.Name()));
}

}  // namespace x11test
