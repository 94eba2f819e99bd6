#include "screen.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "eventually.h"
#include "expectations.h"
#include "png_reader.h"

namespace wltest {
namespace {

// "(x1, y1) -> (x2, y2)" after `label`.
std::optional<display::Rect> Box(const std::string& line, const std::string& label) {
  const auto at = line.find(label);
  if (at == std::string::npos) return std::nullopt;
  display::Rect r;
  if (std::sscanf(line.c_str() + at + label.size(), " (%d, %d) -> (%d, %d)", &r.left, &r.top,
                  &r.right, &r.bottom) != 4) {
    return std::nullopt;
  }
  return r;
}

// "View N (role ROLE, PID P, surface ID S, DESCRIPTION, 0xADDRESS):"
std::optional<View> ViewHeading(const std::string& line) {
  const auto role = line.find("View ");
  const auto open = line.find(" (role ");
  const auto pid = line.find(", PID ");
  const auto surface = line.find(", surface ID ");
  const auto address = line.rfind(", 0x");
  if (role == std::string::npos || open == std::string::npos || pid == std::string::npos ||
      surface == std::string::npos || address == std::string::npos || address < surface) {
    return std::nullopt;
  }
  View view;
  view.role = line.substr(open + 7, pid - open - 7);
  view.pid = std::atoi(line.c_str() + pid + 6);
  const auto described = line.find(", ", surface + 13);
  if (described != std::string::npos && described < address) {
    view.description = line.substr(described + 2, address - described - 2);
  }
  return view;
}

}  // namespace

Scene WestonScene(const Compositor& compositor) {
  std::istringstream lines(compositor.Tool("weston-debug scene-graph 2>/dev/null"));
  Scene scene;
  std::string line;
  bool inOutput = false;
  while (std::getline(lines, line)) {
    if (line.rfind("Output ", 0) == 0) inOutput = true;
    if (line.rfind("Layer ", 0) == 0) inOutput = false;
    if (auto view = ViewHeading(line)) {
      inOutput = false;
      scene.views.push_back(*view);
      continue;
    }
    if (auto box = Box(line, "position:")) {
      if (inOutput)
        scene.output = *box;
      else if (!scene.views.empty())
        scene.views.back().area = *box;
    }
    if (inOutput && line.find("scale: ") != std::string::npos) {
      scene.scale = std::atoi(line.c_str() + line.find("scale: ") + 7);
    }
  }
  return scene;
}

std::optional<View> Toplevel(const Scene& scene, const std::string& title,
                             const std::string& appId) {
  const std::string described = "top-level window '" + title + "' of " + appId;
  for (const View& view : scene.views) {
    if (view.role == "xdg_toplevel" && view.description == described) return view;
  }
  return std::nullopt;
}

std::optional<View> Window(const Compositor& weston, const Child& program) {
  std::optional<View> view;
  Eventually([&] {
    view = Toplevel(WestonScene(weston), kTitle, kAppId);
    return view && view->pid == program.Pid();
  });
  return view;
}

std::optional<View> Panel(const Scene& scene) {
  for (const View& view : scene.views) {
    if (view.description.rfind("panel for output", 0) == 0) return view;
  }
  return std::nullopt;
}

std::optional<SwayWindow> SwayWindowOf(const Compositor& compositor, const std::string& appId) {
  const CommandResult tree = compositor.Run(
      "swaymsg -t get_tree | jq -r '.. | objects | select(.app_id? == \"" + appId +
      "\") | [.rect.x + .window_rect.x, .rect.y + .window_rect.y, .window_rect.width, "
      ".window_rect.height, .border, .pid, .name] | @tsv'");
  if (tree.status != 0 || tree.out.empty()) return std::nullopt;
  std::istringstream fields(tree.out);
  SwayWindow window;
  int width = 0;
  int height = 0;
  fields >> window.client.left >> window.client.top >> width >> height >> window.border >>
      window.pid;
  if (!fields) return std::nullopt;
  std::getline(fields >> std::ws, window.title);
  window.client.right = window.client.left + width;
  window.client.bottom = window.client.top + height;
  return window;
}

// Weston's screenshooter takes the whole output, to be cut here; grim takes
// the area itself.
std::vector<std::uint32_t> ScreenPixels(const Compositor& compositor,
                                        const std::filesystem::path& folder,
                                        const display::Rect& area, int scale) {
  if (scale == 0) scale = compositor.Config().scale;
  const std::filesystem::path shots = folder / "screen";
  std::filesystem::remove_all(shots);
  std::filesystem::create_directories(shots);
  const std::string file = (shots / "screen.png").string();
  const bool weston = compositor.Config().kind == Kind::kWeston;
  std::string command;
  if (weston) {
    command = "cd " + shots.string() +
              " && weston-screenshooter && mv wayland-screenshot-*.png screen.png";
  } else {
    command = "grim -t png -s " + std::to_string(scale);
    if (!area.Empty()) {
      const display::Size size = SizeOf(area);
      command += " -g '" + std::to_string(area.left) + "," + std::to_string(area.top) + " " +
                 std::to_string(size.width) + "x" + std::to_string(size.height) + "'";
    }
    command += " " + file;
  }
  if (compositor.Run(command + " >/dev/null 2>&1").status != 0) return {};
  const PngImage screen = ReadPng(file);
  if (!weston || area.Empty()) return screen.pixels;
  const display::Rect whole{0, 0, screen.width, screen.height};
  const display::Rect wanted = Physical(area, scale);
  if (display::Intersect(wanted, whole) != wanted) return {};
  std::vector<std::uint32_t> pixels;
  for (int y = wanted.top; y < wanted.bottom; ++y) {
    const auto row = screen.pixels.begin() + static_cast<std::ptrdiff_t>(y) * screen.width;
    pixels.insert(pixels.end(), row + wanted.left, row + wanted.right);
  }
  return pixels;
}

display::Rect Physical(const display::Rect& area, int scale) {
  return {area.left * scale, area.top * scale, area.right * scale, area.bottom * scale};
}

display::Size SizeOf(const display::Rect& area) {
  return {area.right - area.left, area.bottom - area.top};
}

}  // namespace wltest
