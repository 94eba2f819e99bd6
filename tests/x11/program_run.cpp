#include "program_run.h"

#include <cstdio>
#include <sstream>

namespace x11test {

Child X11Program::Start(const XServer& server, std::vector<std::string> args) const {
  return StartWith(std::move(args), OnlyX(server.Name()));
}

// A line is read once it is whole: the result follows its call's name.
std::vector<display::Rect> X11Program::Paints() const {
  std::istringstream lines(ErrorText());
  std::vector<display::Rect> paints;
  std::string line;
  while (std::getline(lines, line) && !lines.eof()) {
    const auto paint = line.find(" paint (");
    if (line.find("BeginPaint(") == std::string::npos || paint == std::string::npos) continue;
    display::Rect r;
    if (std::sscanf(line.c_str() + paint, " paint (%d, %d)-(%d, %d)", &r.left, &r.top, &r.right,
                    &r.bottom) == 4) {
      paints.push_back(r);
    }
  }
  return paints;
}

}  // namespace x11test
