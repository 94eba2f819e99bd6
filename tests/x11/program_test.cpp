#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support.h"

// The program binary on a real X server, as a user runs it.
namespace x11test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

class X11Program : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "x11-program-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  Child Start(const XServer& server, std::vector<std::string> args) {
    args.insert(args.begin(), VARNHOLT_DEMO);
    return Child(args, server.Name(), Errors());
  }
  std::string Errors() const { return folder_ / "stderr"; }
  std::string ErrorText() const {
    std::ifstream in(Errors());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path folder_;
};

TEST_F(X11Program, ShowsItsCaption) {
  XServer server;
  Child program = Start(server, {"--size", "320x240"});
  const std::string id = WindowId(server, "Varnholt demo");
  EXPECT_THAT(Property(server, id, "WM_NAME"), HasSubstr("= \"Varnholt demo\""));
  EXPECT_THAT(Property(server, id, "_NET_WM_NAME"), HasSubstr("= \"Varnholt demo\""));
  EXPECT_THAT(Property(server, id, "WM_NORMAL_HINTS"), HasSubstr("size: 320 by 240"));
}

// The same picture as the in-memory screen's, on the screen and in its own
// screenshot.
TEST_F(X11Program, DrawsWhatTheOffscreenRunDraws) {
  const std::string offscreen = folder_ / "offscreen.png";
  const std::string onScreen = folder_ / "x11.png";
  XServer server;
  Child reference = Start(server, {"--offscreen", "--size", "400x300", "--screenshot", offscreen});
  ASSERT_EQ(reference.Exit(10s), 0) << ErrorText();
  const std::vector<std::uint32_t> expected = PngPixels(offscreen);
  ASSERT_EQ(expected.size(), 400u * 300u);

  Child program = Start(server, {"--size", "400x300", "--screenshot", onScreen});
  const std::string id = WindowId(server, "Varnholt demo");
  EXPECT_TRUE(Eventually([&] { return ScreenPixels(server, id) == expected; }));
  EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(onScreen); }));
  EXPECT_EQ(PngPixels(onScreen), expected);
}

TEST_F(X11Program, OpensMinimisedOrMaximisedAsAsked) {
  XServer server({.windowManager = true});
  {
    Child program = Start(server, {"--show", "minimized"});
    const std::string id = WindowId(server, "Varnholt demo");
    EXPECT_TRUE(Eventually(
        [&] { return Property(server, id, "WM_STATE").find("Iconic") != std::string::npos; }));
  }
  Child program = Start(server, {"--show", "maximized"});
  const std::string id = WindowId(server, "Varnholt demo");
  EXPECT_TRUE(Eventually([&] {
    const std::string state = Property(server, id, "_NET_WM_STATE");
    return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
           state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
  }));
}

TEST_F(X11Program, EndsWith0WhenTheWindowIsClosedOrDestroyed) {
  XServer server({.windowManager = true});
  for (const char* how : {"wmctrl -c 'Varnholt demo'", "xdotool windowclose"}) {
    SCOPED_TRACE(how);
    Child program = Start(server, {});
    const std::string id = WindowId(server, "Varnholt demo");
    ASSERT_TRUE(Eventually([&] { return !Unset(Property(server, id, "WM_STATE")); }));
    server.Tool(std::string(how) + (how[0] == 'x' ? " " + id : ""));
    EXPECT_EQ(program.Exit(5s), 0);
    EXPECT_EQ(ErrorText(), "");
  }
}

// One line, exit 1, and no hang: the run would otherwise wait for ever.
TEST_F(X11Program, EndsWith1AndOneLineWhenTheDisplayIsLost) {
  for (Loss loss : {Loss::kServerEnded, Loss::kServerKilled, Loss::kClientKilled}) {
    SCOPED_TRACE(Describe(loss));
    XServer server;
    Child program = Start(server, {});
    const std::string name = server.Name();
    Lose(server, loss, WindowId(server, "Varnholt demo"));
    EXPECT_EQ(program.Exit(5s), 1);
    EXPECT_EQ(ErrorText(), "varnholt-demo: lost the connection to display '" + name + "'\n");
  }
}

}  // namespace
}  // namespace x11test
