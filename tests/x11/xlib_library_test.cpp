#include <gtest/gtest.h>

#include <string>

#include "display/error.h"
#include "xlib_functions.h"

// Xlib as the back end loads it, without a server: every function it calls
// is found in the installed libraries, and a missing or wrong library is
// one line that names it.
namespace {

using display::x11::XlibLibrary;

// A name in the table that the libraries lack throws.
TEST(XlibLibraryTest, FindsEveryFunctionItCalls) {
  try {
    const XlibLibrary library;
  } catch (const display::Error& error) {
    ADD_FAILURE() << error.what();
  }
}

TEST(XlibLibraryTest, NamesWhatIsMissingInOneLine) {
  const std::string prefix = "cannot load the X11 client library: ";
  const struct {
    std::string x11;
    std::string xext;
    std::string start;
  } cases[] = {
      {"libvarnholt-absent.so.6", XlibLibrary::kXextSoname, prefix + "libvarnholt-absent.so.6: "},
      {XlibLibrary::kX11Soname, "libvarnholt-absent.so.6", prefix + "libvarnholt-absent.so.6: "},
      // Loads, but holds none of their functions.
      {"libc.so.6", XlibLibrary::kXextSoname, prefix + "libc.so.6 has no X"},
      {XlibLibrary::kX11Soname, "libc.so.6", prefix + "libc.so.6 has no XShm"},
      // Holds every function listed but one.
      {VARNHOLT_STAND_IN_LIBX11, XlibLibrary::kXextSoname,
       prefix + VARNHOLT_STAND_IN_LIBX11 + " has no " + VARNHOLT_STAND_IN_LIBX11_LACKS},
      {XlibLibrary::kX11Soname, VARNHOLT_STAND_IN_LIBXEXT,
       prefix + VARNHOLT_STAND_IN_LIBXEXT + " has no " + VARNHOLT_STAND_IN_LIBXEXT_LACKS},
      // The loader's words quote the name; nothing in it drives the terminal.
      {"libvarnholt-\x1b[2J.so.6", XlibLibrary::kXextSoname,
       prefix + "libvarnholt-\\x1b[2J.so.6: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x11 + " " + c.xext);
    try {
      const XlibLibrary library(c.x11, c.xext);
      ADD_FAILURE() << "loaded";
    } catch (const display::Error& error) {
      const std::string message = error.what();
      EXPECT_TRUE(message.starts_with(c.start)) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

}  // namespace
