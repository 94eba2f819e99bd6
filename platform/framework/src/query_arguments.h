#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace framework {

// A page's address query as the command line's arguments: `name=value` is
// `--name=value` and a bare `name` is `--name`, so that `?dpi=144&trace`
// reads as `--dpi=144 --trace`. '+' and %XX escapes are decoded as a form's
// are; a malformed escape stays as written, for the command line to refuse,
// and so does %00, which no argument can hold.
std::vector<std::string> QueryArguments(std::string_view query);

}  // namespace framework
