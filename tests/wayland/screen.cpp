/*
 * Learns where a compositor's windows are and what its screen shows by running command-line tools
 * through Compositor and parsing the text or PNG they leave. Sway, desktop and task bar queries
 * and the screenshots come back empty when their tool fails, so a test can poll them until the
 * compositor is ready. For weston, WestonScene takes one snapshot of the scene graph, Toplevel and
 * Panel search such a snapshot, and Window takes new ones until the program's own view appears.
 * Each screenshot empties and refills the `screen` folder under the caller's folder, so two shots
 * into the same folder must not overlap.
 */
#include "screen.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "eventually.h"
#include "expectations.h"
#include "png_reader.h"

#ifndef VARNHOLT_DESKTOP_BUS
#error "VARNHOLT_DESKTOP_BUS must name tests/wayland/desktop_bus.py"
#endif
#ifndef VARNHOLT_TOPLEVELS
#error "VARNHOLT_TOPLEVELS must name tests/wayland/toplevels.py"
#endif

namespace wltest {
namespace {

// Debian's own python3, which has the GObject bindings, whatever PATH says.
std::string DesktopBus(const Compositor& compositor, const std::string& arguments) {
  return std::string("/usr/bin/python3 ") + VARNHOLT_DESKTOP_BUS + " " +
         NameOf(compositor.Config().kind) + " " + arguments;
}

// A logical coordinate in device pixels, if it falls on one.
std::optional<int> Device(double logical, int scale120) {
  // Scales count in 120ths: at 180, which is 1.5, a logical 10 gives 15, but 11 gives 16.5 and is
  // refused. `logical` comes first so that the division is not an integer one.
  const double device = logical * scale120 / 120;
  const long rounded = std::lround(device);
  // The tolerance takes up floating-point error only; a true half pixel is far outside it.
  if (std::abs(device - rounded) > 1e-6) return std::nullopt;
  return static_cast<int>(rounded);
}

// "(x1, y1) -> (x2, y2)" after `label`.
std::optional<display::Rect> Box(const std::string& line, const std::string& label) {
  const auto at = line.find(label);
  if (at == std::string::npos) return std::nullopt;
  display::Rect r;
  // Four conversions must succeed, so a cut-off box counts as none; the blank that opens the
  // format matches any run of spaces, or no space.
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
  // Searched from the end, because the description holds a title, which may itself contain ", 0x".
  const auto address = line.rfind(", 0x");
  if (role == std::string::npos || open == std::string::npos || pid == std::string::npos ||
      surface == std::string::npos || address == std::string::npos || address < surface) {
    return std::nullopt;
  }
  View view;
  // The offsets are the lengths of the markers: 7 for " (role ", 6 for ", PID " and 13 for ",
  // surface ID ".
  view.role = line.substr(open + 7, pid - open - 7);
  view.pid = std::atoi(line.c_str() + pid + 6);
  const auto described = line.find(", ", surface + 13);
  // With no description, the first ", " after the surface ID is the address's own, so `described`
  // equals `address` and the description stays empty.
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
  // Outputs and views both have "position:" lines; this tells whose the next one is. An "Output "
  // line sets it, a "Layer " line or a view's heading clears it.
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
  // Compared whole with weston's wording, so a title that merely contains the wanted one does not
  // match.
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
    // Title and app_id are the same for each run of the program, so the process ID tells this
    // run's window from another's.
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
  // `..` walks the whole tree, as windows nest in containers. window_rect is relative to rect, so
  // their sum is the client area's place: a rect at 100 with a window_rect at 2 starts at 102.
  const CommandResult tree = compositor.Run(
      "swaymsg -t get_tree | jq -r '.. | objects | select(.app_id? == \"" + appId +
      "\") | [.rect.x + .window_rect.x, .rect.y + .window_rect.y, .window_rect.width, "
      ".window_rect.height, .border, .pid, .name] | @tsv'");
  // jq succeeds even when nothing matches, so the empty output is what tells that there is no
  // window yet.
  if (tree.status != 0 || tree.out.empty()) return std::nullopt;
  std::istringstream fields(tree.out);
  SwayWindow window;
  int width = 0;
  int height = 0;
  fields >> window.client.left >> window.client.top >> width >> height >> window.border >>
      window.pid;
  if (!fields) return std::nullopt;
  // The title comes last in the line because it may hold spaces, where the fields before it end.
  // It is read after the check, so an empty title does not lose the window.
  std::getline(fields >> std::ws, window.title);
  window.client.right = window.client.left + width;
  window.client.bottom = window.client.top + height;
  return window;
}

// Both give their windows' places in logical pixels, which should fall on
// device pixels.
std::vector<DesktopWindow> DesktopWindowsOf(const Compositor& compositor,
                                            const std::string& appId) {
  // `appId` goes into the shell command as it stands, so it must be one plain word.
  const CommandResult listed = compositor.Run(DesktopBus(compositor, "windows " + appId));
  std::vector<DesktopWindow> windows;
  if (listed.status != 0) return windows;
  const int scale120 = Scale120Of(compositor.Config());
  std::istringstream lines(listed.out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    double x = 0, y = 0, width = 0, height = 0;
    int maximised = 0, minimised = 0;
    DesktopWindow window;
    if (!(fields >> x >> y >> width >> height >> maximised >> minimised)) continue;
    std::getline(fields >> std::ws, window.title);
    const auto left = Device(x, scale120);
    const auto top = Device(y, scale120);
    // The far edge is scaled as a whole, not the width alone: at 150, x 4 and width 100 end at
    // 104, which is device pixel 130.
    const auto right = Device(x + width, scale120);
    const auto bottom = Device(y + height, scale120);
    // Such a window is left out of the list, so to the caller it looks absent.
    if (!left || !top || !right || !bottom) continue;  // between device pixels
    window.device = {*left, *top, *right, *bottom};
    window.logical = {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
    window.maximised = maximised != 0;
    window.minimised = minimised != 0;
    windows.push_back(window);
  }
  return windows;
}

void CloseDesktopWindows(const Compositor& compositor, const std::string& appId) {
  compositor.Tool(DesktopBus(compositor, "close " + appId));
}

std::vector<TaskBarEntry> TaskBarOf(const Compositor& compositor, const std::string& appId) {
  const CommandResult listed =
      compositor.Run(std::string("/usr/bin/python3 ") + VARNHOLT_TOPLEVELS + " list " + appId);
  std::vector<TaskBarEntry> entries;
  if (listed.status != 0) return entries;
  std::istringstream lines(listed.out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    int maximised = 0, minimised = 0;
    TaskBarEntry entry;
    // A line that does not start with both flags is skipped, not reported.
    if (!(fields >> maximised >> minimised)) continue;
    std::getline(fields >> std::ws, entry.title);
    entry.maximised = maximised != 0;
    entry.minimised = minimised != 0;
    entries.push_back(entry);
  }
  return entries;
}

void CloseFromTaskBar(const Compositor& compositor, const std::string& appId) {
  compositor.Tool(std::string("/usr/bin/python3 ") + VARNHOLT_TOPLEVELS + " close " + appId);
}

ScreenImage WholeScreen(const Compositor& compositor, const std::filesystem::path& folder) {
  const std::filesystem::path shots = folder / "screen";
  // A shot left from before could pass for the new one if the tool wrote nothing.
  std::filesystem::remove_all(shots);
  std::filesystem::create_directories(shots);
  const std::string file = (shots / "screen.png").string();
  std::string command;
  switch (compositor.Config().kind) {
    case Kind::kWeston:
      // The screenshooter picks its own file name in the working directory, hence the cd and the
      // rename; the pattern must match one file, which the emptied folder sees to.
      command = "cd " + shots.string() +
                " && weston-screenshooter && mv wayland-screenshot-*.png screen.png";
      break;
    case Kind::kKwin:
    case Kind::kGnome:
      command = DesktopBus(compositor, "screenshot " + file);
      break;
    case Kind::kSway:
    case Kind::kPhoc:
    case Kind::kCage:
      command = "grim -t png -s " + std::to_string(compositor.Config().scale) + " " + file;
      break;
  }
  if (compositor.Run(command + " >/dev/null 2>&1").status != 0) return {};
  PngImage screen = ReadPng(file);
  return {{screen.width, screen.height}, std::move(screen.pixels)};
}

std::vector<std::uint32_t> Cut(const ScreenImage& screen, const display::Rect& device) {
  // The intersection equals `device` only if no part of it lies off the screen.
  if (display::Intersect(device, display::Whole(screen.size)) != device) return {};
  std::vector<std::uint32_t> pixels;
  for (int y = device.top; y < device.bottom; ++y) {
    // Widened before multiplying, so the offset is not computed in int. On a screen 640 wide, y 10
    // and left 5 start at pixel 6405.
    const auto row = screen.pixels.begin() + static_cast<std::ptrdiff_t>(y) * screen.size.width;
    pixels.insert(pixels.end(), row + device.left, row + device.right);
  }
  return pixels;
}

// Weston's screenshooter takes the whole output, to be cut here; grim takes
// the area itself.
std::vector<std::uint32_t> ScreenPixels(const Compositor& compositor,
                                        const std::filesystem::path& folder,
                                        const display::Rect& area, int scale) {
  // The scale matters on outputs after the first, whose scale can differ from the configured one.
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
    // grim takes "x,y WxH" in logical coordinates: {10, 20, 110, 70} becomes "10,20 100x50".
    // Without -g it takes everything.
    if (!area.Empty()) {
      const display::Size size = SizeOf(area);
      command += " -g '" + std::to_string(area.left) + "," + std::to_string(area.top) + " " +
                 std::to_string(size.width) + "x" + std::to_string(size.height) + "'";
    }
    command += " " + file;
  }
  if (compositor.Run(command + " >/dev/null 2>&1").status != 0) return {};
  const PngImage screen = ReadPng(file);
  // grim's picture is already the area asked for; only weston's still has to be cut.
  if (!weston || area.Empty()) return screen.pixels;
  const display::Rect whole{0, 0, screen.width, screen.height};
  // The picture is in physical pixels, the area in logical ones: at scale 2, {10, 20, 110, 70}
  // becomes {20, 40, 220, 140}.
  const display::Rect wanted = Physical(area, scale);
  // Empty rather than clipped, so a partly hidden area cannot pass for a smaller picture.
  if (display::Intersect(wanted, whole) != wanted) return {};
  std::vector<std::uint32_t> pixels;
  for (int y = wanted.top; y < wanted.bottom; ++y) {
    const auto row = screen.pixels.begin() + static_cast<std::ptrdiff_t>(y) * screen.width;
    pixels.insert(pixels.end(), row + wanted.left, row + wanted.right);
  }
  return pixels;
}

display::Rect Physical(const display::Rect& area, int scale) {
  // Right and bottom are exclusive edges, so they scale just as left and top do, with no
  // correction by one.
  return {area.left * scale, area.top * scale, area.right * scale, area.bottom * scale};
}

display::Size SizeOf(const display::Rect& area) {
  return {area.right - area.left, area.bottom - area.top};
}

}  // namespace wltest
