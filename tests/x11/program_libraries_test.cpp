#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "eventually.h"
#include "loader_report.h"
#include "program_run.h"
#include "read_file.h"

// Which libraries a run maps: the X ones only for a run on X, so that no
// other run pays to load and relocate them (libwayland-client is linked).
namespace x11test {
namespace {

TEST_F(X11Program, LoadsTheLibrariesOfItsOwnDisplayOnly) {
  XServer server;
  const struct {
    const char* run;
    std::vector<std::string> options;
    std::vector<std::string> loaded;  // starts of file names
    std::vector<std::string> absent;
  } cases[] = {
      // With a display at hand, which it does not use.
      {"offscreen",
       {"--offscreen"},
       {"libc."},
       {"libX11.", "libXext.", "libxcb.", "libXau.", "libXdmcp."}},
      {"on X", {"--backend", "x11"}, {"libc.", "libX11.", "libXext.", "libxcb."}, {}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    const std::string shot = folder_ / ("shot-" + std::to_string(++n) + ".png");
    const std::string report = folder_ / ("loader-" + std::to_string(n));
    std::vector<std::string> argv = {VARNHOLT_DEMO};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    argv.insert(argv.end(), {"--size", "200x150", "--screenshot", shot});
    std::vector<std::string> environment = OnlyX(server.Name());
    environment.insert(environment.end(), {"LD_DEBUG=libs", "LD_DEBUG_OUTPUT=" + report});
    Child program(argv, environment, folder_ / "stderr");
    // By its first paint a run has loaded all its display needs.
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(shot); })) << ErrorText();
    const std::vector<std::string> names =
        InitialisedObjects(ReadFile(report + "." + std::to_string(program.Pid())));
    for (const std::string& library : c.loaded)
      EXPECT_TRUE(AnyStartsWith(names, library)) << library;
    for (const std::string& library : c.absent)
      EXPECT_FALSE(AnyStartsWith(names, library)) << library;
  }
}

}  // namespace
}  // namespace x11test
