#include "program_run.h"

#include <stdlib.h>

#include <chrono>
#include <stdexcept>

#include "png_reader.h"
#include "read_file.h"

namespace wltest {

void WaylandProgram::SetUp() {
  std::string pattern = ::testing::TempDir() + "wayland-program-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
}

void WaylandProgram::TearDown() {
  std::filesystem::remove_all(folder_);
}

Child WaylandProgram::Start(const Compositor& compositor, std::vector<std::string> args,
                            const std::vector<std::string>& environment) const {
  args.insert(args.begin(), VARNHOLT_DEMO);
  std::vector<std::string> env = compositor.ClientEnvironment();
  env.insert(env.end(), environment.begin(), environment.end());
  return Child(args, env, folder_ / "stderr");
}

std::string WaylandProgram::ErrorText() const {
  return ReadFile(folder_ / "stderr");
}

std::vector<std::uint32_t> WaylandProgram::OffscreenPicture(std::vector<std::string> args) const {
  const std::string path = folder_ / "offscreen.png";
  args.insert(args.begin(), {VARNHOLT_DEMO, "--offscreen"});
  args.insert(args.end(), {"--screenshot", path});
  Child run(args, {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"}, folder_ / "offscreen-stderr");
  if (run.Exit(std::chrono::seconds(10)) != 0) throw std::runtime_error("the offscreen run failed");
  return ReadPng(path).pixels;
}

std::vector<std::string> SizeAndDpi(display::Size size, int dpi) {
  return {"--size", std::to_string(size.width) + "x" + std::to_string(size.height), "--dpi",
          std::to_string(dpi)};
}

}  // namespace wltest
