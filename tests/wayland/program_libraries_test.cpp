#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "compositor.h"
#include "eventually.h"
#include "loader_report.h"
#include "program_run.h"
#include "read_file.h"

// A run on Wayland loads libwayland-client and none of the X libraries;
// under sway, which draws the frames, not libdecor either.
namespace wltest {
namespace {

TEST_F(WaylandProgram, LoadsTheLibrariesOfItsOwnDisplayOnly) {
  Compositor sway({.kind = Kind::kSway});
  const std::string shot = folder_ / "shot.png";
  const std::string report = folder_ / "loader";
  Child program = Start(sway, {"--size", "200x150", "--screenshot", shot},
                        {"LD_DEBUG=libs", "LD_DEBUG_OUTPUT=" + report});
  // By its first paint a run has loaded all its display needs.
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(shot); })) << ErrorText();
  const auto names = InitialisedObjects(ReadFile(report + "." + std::to_string(program.Pid())));
  for (const char* library : {"libc.", "libwayland-client.", "libffi."}) {
    EXPECT_TRUE(AnyStartsWith(names, library)) << library;
  }
  for (const char* library : {"libX11.", "libXext.", "libxcb.", "libdecor-"}) {
    EXPECT_FALSE(AnyStartsWith(names, library)) << library;
  }
}

}  // namespace
}  // namespace wltest
