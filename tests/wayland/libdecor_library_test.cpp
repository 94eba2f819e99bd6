#include "libdecor_library.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

// libdecor as the back end loads it: every function it calls is found in
// the installed library, and a missing or wrong library is one line.
namespace {

// A name in the table that the library lacks throws.
TEST(LibdecorLibraryTest, FindsEveryFunctionItCalls) {
  try {
    const display::wayland::LibdecorLibrary library;
  } catch (const std::runtime_error& error) {
    ADD_FAILURE() << error.what();
  }
}

TEST(LibdecorLibraryTest, NamesWhatIsMissingInOneLine) {
  const struct {
    std::string soname;
    std::string start;
  } cases[] = {
      {"libvarnholt-absent.so.0", "libvarnholt-absent.so.0: "},
      // Loads, but holds none of libdecor's functions.
      {"libc.so.6", "libc.so.6 has no libdecor_"},
  };
  for (const auto& c : cases) {
    try {
      const display::wayland::LibdecorLibrary library(c.soname);
      ADD_FAILURE() << c.soname << " loaded";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      EXPECT_TRUE(message.starts_with(c.start)) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

}  // namespace
