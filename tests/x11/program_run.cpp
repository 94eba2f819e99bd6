#include "program_run.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "read_file.h"
#include "support.h"

namespace x11test {

void X11Program::SetUp() {
  std::string pattern = ::testing::TempDir() + "x11-program-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
}

void X11Program::TearDown() {
  std::filesystem::remove_all(folder_);
}

Child X11Program::Start(const XServer& server, std::vector<std::string> args) const {
  args.insert(args.begin(), VARNHOLT_DEMO);
  return Child(args, OnlyX(server.Name()), folder_ / "stderr");
}

std::string X11Program::ErrorText() const {
  return ReadFile(folder_ / "stderr");
}

std::vector<std::uint32_t> X11Program::OffscreenPicture(std::vector<std::string> args) const {
  const std::string path = folder_ / "offscreen.png";
  args.insert(args.begin(), {VARNHOLT_DEMO, "--offscreen"});
  args.insert(args.end(), {"--screenshot", path});
  Child run(args, OnlyX(""), folder_ / "offscreen-stderr");
  if (run.Exit(std::chrono::seconds(10)) != 0) throw std::runtime_error("the offscreen run failed");
  return PngPixels(path);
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
