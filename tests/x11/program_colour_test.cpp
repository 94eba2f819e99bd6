#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "program_run.h"
#include "support.h"

// The program's colours on the screen, whatever the screen's depth: its
// five (black, white, red, blue, magenta) are pure, so every visual that
// keeps at least one bit a channel, or has a cell for each, shows them
// exactly.
namespace x11test {
namespace {

TEST_F(X11Program, ShowsTheOffscreenColoursAtEveryDepth) {
  const std::vector<std::uint32_t> picture = OffscreenPicture({"--size", "400x300"});
  struct Case {
    const char* server;
    ServerConfig config;
    ChannelBits compared;  // of what both hold
  } cases[] = {
      {"8 bits, colour-mapped", {.depth = 8, .composite = false}, {}},
      {"15 bits", {.depth = 15, .composite = false}, {5, 5, 5}},
      {"16 bits", {.depth = 16, .composite = false}, {}},
      {"16 bits, without MIT-SHM", {.sharedMemory = false, .depth = 16, .composite = false}, {}},
      {"24 bits", {.composite = false}, {}},
      {"30 bits", {.depth = 30}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    XServer server(c.config);
    Child program = Start(server, {"--size", "400x300"});
    const std::string id = WindowId(server, "Varnholt demo");
    const std::vector<std::uint32_t> expected = Reduced(picture, c.compared);
    EXPECT_TRUE(
        Eventually([&] { return Reduced(ScreenPixels(server, id), c.compared) == expected; }));
    EXPECT_EQ(ErrorText(), "");
  }
}

}  // namespace
}  // namespace x11test
