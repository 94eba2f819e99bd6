#pragma once

#include <string>
#include <vector>

namespace bench {

// Runs `argv`, found on $PATH, to its end: in `environment`, or this
// process's if that is empty, and with its standard output and error in
// the file `log`, where one is named. Empty if it exited with 0, else what
// went wrong (with what it wrote to `log`).
std::string RunToEnd(std::vector<std::string> argv, std::vector<std::string> environment = {},
                     const std::string& log = {});

}  // namespace bench
