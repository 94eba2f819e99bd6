/*
 * Runs the program under test, either as a child on a server with its errors in the test's folder,
 * or offscreen to its end for a reference picture. Both put the binary in front of the caller's
 * arguments, since Child takes it as the first.
 */
#include "server_program.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include "png_reader.h"
#include "read_file.h"

ServerProgram::ServerProgram(std::string binary) : binary_(std::move(binary)) {}

Child ServerProgram::StartWith(std::vector<std::string> args,
                               const std::vector<std::string>& environment) const {
  args.insert(args.begin(), binary_);
  return Child(args, environment, folder_ / "stderr");
}

std::string ServerProgram::ErrorText() const {
  return ReadFile(folder_ / "stderr");
}

std::vector<std::uint32_t> ServerProgram::OffscreenPicture(std::vector<std::string> args) const {
  return ::OffscreenPicture(binary_, scratch_, std::move(args));
}

std::vector<std::uint32_t> OffscreenPicture(const std::string& binary, const ScratchDir& dir,
                                            std::vector<std::string> args) {
  const std::string path = dir / "offscreen.png";
  const std::string errors = dir / "offscreen-stderr";
  args.insert(args.begin(), {binary, "--offscreen"});
  args.insert(args.end(), {"--screenshot", path});
  // Bare names remove these variables, so the run cannot find a display server through them.
  Child run(args, {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR"}, errors);
  // A run still going after ten seconds gives nullopt, which also differs from 0 and so throws.
  if (run.Exit(std::chrono::seconds(10)) != 0) {
    throw std::runtime_error("the offscreen run failed: " + ReadFile(errors));
  }
  return ReadPng(path).pixels;
}
