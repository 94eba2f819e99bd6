#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "display/display.h"
#include "fake_server.h"

// A set-up that fails, by the deadline or by a refusal, leaves the process
// as it found it: no socket left open, standard error its own again.
namespace x11test {
namespace {

// Every descriptor, and what it is open on.
std::map<int, std::string> Descriptors() {
  std::map<int, std::string> open;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code gone;  // the iterator's own, closed by now
    const auto target = std::filesystem::read_symlink(entry.path(), gone);
    if (!gone) open[std::stoi(entry.path().filename().string())] = target.string();
  }
  return open;
}

TEST(X11Connect, AFailedSetUpLeavesNoDescriptorBehind) {
  for (const std::string& reply : {std::string(), SetupFailed("go away")}) {
    SCOPED_TRACE(reply.empty() ? "never answers" : "refuses");
    const auto before = Descriptors();
    {
      FakeServer server(reply);
      display::Options options;
      options.backend = display::Backend::kX11;
      options.name = server.Name();
      EXPECT_THROW(display::Open(options), display::Error);
    }
    EXPECT_EQ(Descriptors(), before);
  }
}

}  // namespace
}  // namespace x11test
