#include "support.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "read_file.h"

namespace display {

void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "(" << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom << ")";
}

}  // namespace display

namespace x11test {
namespace {

std::vector<std::uint32_t> FromRgb(const std::string& bytes) {
  std::vector<std::uint32_t> pixels;
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[i + k]); };
    pixels.push_back(std::uint32_t{byte(0)} << 16 | std::uint32_t{byte(1)} << 8 | byte(2));
  }
  return pixels;
}

}  // namespace

void RecordingSink::Exposed(display::Window& window, const display::Rect& area) {
  events.push_back({Reported::kExposed, &window, area, {}});
}

void RecordingSink::Resized(display::Window& window, display::Size client) {
  events.push_back({Reported::kResized, &window, {}, client});
}

void RecordingSink::CloseRequested(display::Window& window) {
  events.push_back({Reported::kCloseRequested, &window, {}, {}});
}

void RecordingSink::Destroyed(display::Window& window) {
  events.push_back({Reported::kDestroyed, &window, {}, {}});
}

int RecordingSink::Count(Reported::Kind kind) const {
  return static_cast<int>(std::count_if(events.begin(), events.end(),
                                        [&](const Reported& e) { return e.kind == kind; }));
}

bool Eventually(const std::function<bool()>& done) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

bool DispatchUntil(display::Display& display, RecordingSink& sink,
                   const std::function<bool()>& done) {
  return Eventually([&] {
    display.Dispatch(sink, false);
    return done();
  });
}

std::unique_ptr<display::Display> OpenDisplay(const XServer& server, display::Options options) {
  options.name = server.Name();
  return display::Open(options);
}

std::string WindowId(const XServer& server, const std::string& caption) {
  std::string found;
  Eventually([&] {
    found = server.Run("xdotool search --name '^" + caption + "$' 2>/dev/null").out;
    return !found.empty();
  });
  if (found.empty()) throw std::runtime_error("no window called " + caption);
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%lx", std::stoul(found));
  return hex;
}

std::string Property(const XServer& server, const std::string& id, const std::string& name) {
  return server.Tool("LC_ALL=C.UTF-8 xprop -id " + id + " " + name);
}

bool Unset(const std::string& printed) {
  return printed.find("not found") != std::string::npos ||
         printed.find("no such atom") != std::string::npos;
}

std::vector<std::uint32_t> ScreenPixels(const XServer& server, const std::string& id) {
  const CommandResult result = server.Run("import -window " + id + " -depth 8 rgb:- 2>/dev/null");
  return result.status == 0 ? FromRgb(result.out) : std::vector<std::uint32_t>{};
}

std::vector<std::uint32_t> PngPixels(const std::string& path) {
  const CommandResult result = RunShell("convert '" + path + "' -depth 8 rgb:-");
  if (result.status != 0) throw std::runtime_error("cannot read " + path);
  return FromRgb(result.out);
}

const char* Describe(Loss loss) {
  switch (loss) {
    case Loss::kServerEnded:
      return "server ended";
    case Loss::kServerKilled:
      return "server killed";
    case Loss::kClientKilled:
      return "client killed";
  }
  return "?";
}

void Lose(XServer& server, Loss loss, const std::string& id) {
  switch (loss) {
    case Loss::kServerEnded:
      server.Kill(SIGTERM);
      break;
    case Loss::kServerKilled:
      server.Kill(SIGKILL);
      break;
    case Loss::kClientKilled:  // as xkill does it
      server.Tool("xdotool windowkill " + id);
      break;
  }
}

std::vector<Segment> SegmentsOf(pid_t creator) {
  std::istringstream table(ReadFile("/proc/sysvipc/shm"));
  std::string line;
  std::getline(table, line);  // the heading
  std::vector<Segment> segments;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    long key = 0, id = 0, bytes = 0;
    pid_t pid = 0;
    std::string perms;
    fields >> key >> id >> perms >> bytes >> pid;
    if (pid == creator) segments.push_back({bytes, (std::stol(perms, nullptr, 8) & 01000) != 0});
  }
  return segments;
}

std::uint32_t Pattern(int x, int y) {
  const auto red = static_cast<std::uint32_t>(x * 7 + y * 3) & 0xFF;
  const auto green = static_cast<std::uint32_t>((x * 13) ^ (y * 5)) & 0xFF;
  const auto blue = static_cast<std::uint32_t>(x + y * 17) & 0xFF;
  return red << 16 | green << 8 | blue;
}

void FillWithPattern(const display::Surface& surface) {
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) surface.At(x, y) = Pattern(x, y);
  }
}

std::vector<std::uint32_t> PatternPixels(display::Size size) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) pixels.push_back(Pattern(x, y));
  }
  return pixels;
}

std::vector<std::uint32_t> Pixels(const display::Surface& surface) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < surface.height; ++y) {
    pixels.insert(pixels.end(), surface.Row(y), surface.Row(y) + surface.width);
  }
  return pixels;
}

}  // namespace x11test
