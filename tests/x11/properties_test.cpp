/*
 * Creates windows on a fresh X server and checks the properties they carry, as text printed by
 * command-line tools. Each test opens its own display and finds a window's id by its caption, so
 * windows made in one test need different captions. Expected values are matched as parts of the
 * printed text, except for the icons, whose numbers are parsed back and compared whole.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"

namespace x11test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// What a well-behaved client sets, read back by the tools a user has.
TEST(X11WindowProperties, AreThoseOfAWellBehavedClient) {
  XServer server;
  auto screen = OpenDisplay(server);
  auto window = screen->CreateWindow({"Varnholt demo", {300, 200}});
  const std::string id = WindowId(server, "Varnholt demo");
  // Zero-filled and one byte held back, because gethostname need not terminate a name it has to
  // cut short.
  char host[256] = {};
  gethostname(host, sizeof host - 1);

  // A property may appear twice, as WM_HINTS does, when two separate parts of its text matter. The
  // window is made in the test's own process, hence getpid() as the expected _NET_WM_PID.
  struct Case {
    std::string property;
    std::string printed;
  } cases[] = {
      {"WM_NAME", "WM_NAME(STRING) = \"Varnholt demo\""},
      {"_NET_WM_NAME", "_NET_WM_NAME(UTF8_STRING) = \"Varnholt demo\""},
      {"WM_ICON_NAME", "WM_ICON_NAME(STRING) = \"Varnholt demo\""},
      {"_NET_WM_ICON_NAME", "_NET_WM_ICON_NAME(UTF8_STRING) = \"Varnholt demo\""},
      {"WM_CLASS", "WM_CLASS(STRING) = \"varnholt-demo\", \"Varnholt-demo\""},
      {"WM_CLIENT_MACHINE", "WM_CLIENT_MACHINE(STRING) = \"" + std::string(host) + "\""},
      {"_NET_WM_PID", "_NET_WM_PID(CARDINAL) = " + std::to_string(getpid())},
      {"_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL"},
      {"WM_PROTOCOLS", "WM_PROTOCOLS(ATOM): protocols  WM_DELETE_WINDOW, _NET_WM_PING"},
      {"WM_NORMAL_HINTS", "program specified size: 300 by 200"},
      {"WM_HINTS", "Client accepts input or input focus: True"},
      {"WM_HINTS", "Initial state is Normal State."},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(Property(server, id, c.property), HasSubstr(c.printed));
  }
  // The window manager places it.
  EXPECT_THAT(Property(server, id, "WM_NORMAL_HINTS"), Not(HasSubstr("position")));
  // WM_STATE is the window manager's, even once mapped.
  window->Show(display::ShowState::kNormal);
  EXPECT_TRUE(Unset(Property(server, id, "WM_STATE")));
}

TEST(X11WindowProperties, CarryACaptionBeyondLatin1) {
  XServer server;
  auto screen = OpenDisplay(server);
  // The e acute is within Latin-1 and the check mark is not, so a plain STRING could not hold the
  // whole caption.
  const std::string caption = "Varnholt d\u00e9mo \u2713";
  auto window = screen->CreateWindow({caption, {120, 80}});
  const std::string id = WindowId(server, caption);
  EXPECT_THAT(Property(server, id, "_NET_WM_NAME"),
              HasSubstr("_NET_WM_NAME(UTF8_STRING) = \"" + caption + "\""));
  // Only the text is checked, not the type, which the first test pins to STRING for an ASCII
  // caption.
  EXPECT_THAT(Property(server, id, "WM_NAME"), HasSubstr(caption));
}

// Each picture as a width, a height and its ARGB pixels, in the order given;
// no pictures, no property.
TEST(X11WindowProperties, CarryTheIconsTheWindowIsGiven) {
  XServer server;
  auto screen = OpenDisplay(server);
  // An icon's size is the side of a square: 2 goes with four pixels, 3 with nine. The alpha values
  // differ, so a lost or altered alpha byte would show.
  const display::Icon small{2, {0xFF000000, 0xFFFFFFFF, 0x80FF0000, 0x00000000}};
  const display::Icon large{3, std::vector<std::uint32_t>(9, 0xFF3060C0)};
  auto window = screen->CreateWindow({"Icon", {100, 100}, {small, large}});
  auto bare = screen->CreateWindow({"Bare", {100, 100}});
  // The format prints the values as unsigned 32-bit numbers, with every element of the array after
  // one equals sign.
  std::istringstream values(server.Tool("xprop -id " + WindowId(server, "Icon") +
                                        " -notype -len 1000000 -f _NET_WM_ICON 32c '=$0+' "
                                        "_NET_WM_ICON"));
  values.ignore(1000, '=');
  std::vector<unsigned long> numbers;
  // Reads a number, then drops the one comma behind it; the loop ends when no further number can
  // be read.
  for (unsigned long n = 0; values >> n; values.ignore(1, ',')) numbers.push_back(n);
  // Both icons run on without a separator: 2, 2 and four pixels, then 3, 3 and nine, 17 numbers in
  // all.
  std::vector<unsigned long> expected;
  for (const display::Icon* icon : {&small, &large}) {
    expected.push_back(static_cast<unsigned long>(icon->size));
    expected.push_back(static_cast<unsigned long>(icon->size));
    for (const std::uint32_t pixel : icon->pixels) expected.push_back(pixel);
  }
  EXPECT_EQ(numbers, expected);
  EXPECT_TRUE(Unset(Property(server, WindowId(server, "Bare"), "_NET_WM_ICON")));
}

}  // namespace
}  // namespace x11test
