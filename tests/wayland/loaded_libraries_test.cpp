#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "libdecor_library.h"

// The libraries the back end loads at run time, as it loads them: every
// function it calls is found in the installed library, and a missing or
// wrong library, or one that lacks a function, is one line.
namespace {

template <typename Library>
void ExpectLoadsAndNamesWhatIsMissing(const std::string& prefix, const std::string& standIn,
                                      const std::string& lacks) {
  // A name in the table that the library lacks throws.
  try {
    const Library library;
  } catch (const std::runtime_error& error) {
    ADD_FAILURE() << error.what();
  }
  const struct {
    std::string soname;
    std::string start;
  } cases[] = {
      {"libvarnholt-absent.so.0", "libvarnholt-absent.so.0: "},
      // Loads, but holds none of the functions.
      {"libc.so.6", "libc.so.6 has no " + prefix},
      // Holds every function listed but one.
      {standIn, standIn + " has no " + lacks},
  };
  for (const auto& c : cases) {
    try {
      const Library library(c.soname);
      ADD_FAILURE() << c.soname << " loaded";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      EXPECT_TRUE(message.starts_with(c.start)) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

TEST(LoadedLibrariesTest, Libdecor) {
  ExpectLoadsAndNamesWhatIsMissing<display::wayland::LibdecorLibrary>(
      "libdecor_", VARNHOLT_STAND_IN_LIBDECOR, VARNHOLT_STAND_IN_LIBDECOR_LACKS);
}

}  // namespace
