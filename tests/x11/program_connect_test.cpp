#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "fake_server.h"
#include "program_run.h"

// The program binary on servers that misbehave while it connects: each run
// ends, with one line of the program's own and nothing else.
namespace x11test {
namespace {

using namespace std::chrono_literals;

TEST_F(X11Program, EndsWithOneLineWhenTheServerStallsOrRefusesTheSetUp) {
  // Nothing may drive the terminal: a colour, a C1 CSI, a bidi override.
  const std::string reason =
      "no \x1b[31mentry\x1b[0m for \xc2\x9b"
      "2J\xe2\x80\xae you\n";
  const std::string shown = "no \\x1b[31mentry\\x1b[0m for \\xc2\\x9b2J\\xe2\\x80\\xae you";
  struct Case {
    const char* server;
    std::string reply;
    std::string line;  // after "varnholt-demo: ", with NAME for the display
  } cases[] = {
      {"never answers", "",
       "display 'NAME' did not answer within 5 seconds (use --offscreen to run without X)"},
      {"sends 6 bytes of its reply and stops", SetupHeader(1, 0, 0).substr(0, 6),
       "display 'NAME' did not answer within 5 seconds (use --offscreen to run without X)"},
      {"refuses, with escapes in its reason", SetupFailed(reason),
       "cannot open display 'NAME': the server refused the connection: " + shown +
           " (use --offscreen to run without X)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    FakeServer server(c.reply);
    std::string line = c.line;
    line.replace(line.find("NAME"), 4, server.Name());
    Child program({VARNHOLT_DEMO}, OnlyX(server.Name()), folder_ / "stderr");
    EXPECT_EQ(program.Exit(8s), 1) << "ends within the deadline";
    EXPECT_EQ(ErrorText(), "varnholt-demo: " + line + "\n");
  }
}

TEST_F(X11Program, EndsWithOneLineWhenTheServerFallsSilentAfterItsSetUp) {
  XServer server;
  Relay relay(server.Name(), 0ms, /*thenSilent=*/true);
  Child program({VARNHOLT_DEMO}, OnlyX(relay.Name()), folder_ / "stderr");
  EXPECT_EQ(program.Exit(8s), 1) << "ends within the deadline";
  EXPECT_EQ(ErrorText(),
            "varnholt-demo: display '" + relay.Name() +
                "' did not answer within 5 seconds (use --offscreen to run without X)\n");
}

TEST_F(X11Program, RunsOnAServerThatIsSlowButAnswers) {
  XServer server;
  Relay relay(server.Name(), 3s, /*thenSilent=*/false);
  const std::filesystem::path shot = folder_ / "shot.png";
  Child program({VARNHOLT_DEMO, "--screenshot", shot}, OnlyX(relay.Name()), folder_ / "stderr");
  for (int i = 0; i < 150 && !std::filesystem::exists(shot); ++i) {
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(std::filesystem::exists(shot)) << "painted once the server answered";
  EXPECT_FALSE(program.Exit(0ms).has_value()) << "still running";
  EXPECT_EQ(ErrorText(), "");
}

}  // namespace
}  // namespace x11test
