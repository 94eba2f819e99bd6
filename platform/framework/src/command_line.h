#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <variant>

#include "display/display.h"
#include "draw/session.h"

// The platform's own command line, as an X toolkit has its standard options.
namespace framework {

struct Config {
  int show = 10;  // SW_SHOWDEFAULT
  display::Options display;
  bool trace = false;
  std::size_t objectQuota = draw::kDefaultObjectQuota;
  std::string screenshot;
};

// What to do instead of running: print `out` on standard output and `err`
// on standard error, then exit with `code`.
struct Exit {
  int code = 0;
  std::string out;
  std::string err;
};

// Where the run is: a page has neither a file to write nor a display to
// choose.
enum class Host { kProcess, kPage };

// `args` is argv without the program name.
std::variant<Config, Exit> ParseCommandLine(std::span<const char* const> args,
                                            Host host = Host::kProcess);

}  // namespace framework
