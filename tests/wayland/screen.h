#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "compositor.h"
#include "display/rect.h"

// What a compositor reports of its outputs and windows, and what it shows:
// weston through its scene graph and its screenshooter, sway through its
// tree and grim, KWin and GNOME Shell over their session bus
// (desktop_bus.py), phoc and cage through grim.
namespace wltest {

// One surface on the screen, in logical coordinates of the output.
struct View {
  std::string role;         // "xdg_toplevel", "wl_subsurface", ...
  int pid = 0;              // its client's
  std::string description;  // "top-level window 'TITLE' of APP_ID", ...
  display::Rect area;
};

struct Scene {
  display::Rect output;  // logical
  int scale = 0;
  std::vector<View> views;
};

Scene WestonScene(const Compositor& compositor);
// The view that weston describes as the top-level window of that title
// and app_id.
std::optional<View> Toplevel(const Scene& scene, const std::string& title,
                             const std::string& appId);
// The program's top-level view, once weston shows it (within a few
// seconds).
std::optional<View> Window(const Compositor& weston, const Child& program);
// The view of weston's desktop shell's panel, if it shows one.
std::optional<View> Panel(const Scene& scene);

// A window in sway's tree.
struct SwayWindow {
  std::string title;
  display::Rect client;  // logical, on the output
  std::string border;    // "normal", "pixel", "none" or "csd"
  int pid = 0;
};
std::optional<SwayWindow> SwayWindowOf(const Compositor& compositor, const std::string& appId);

// A window as KWin or GNOME Shell reports it.
struct DesktopWindow {
  display::Rect device;  // its client area on the screen, in device pixels
  display::Size logical;
  bool maximised = false;
  bool minimised = false;
  std::string title;
};
// The windows of that app_id.
std::vector<DesktopWindow> DesktopWindowsOf(const Compositor& compositor, const std::string& appId);
// Asks each window of that app_id to close, as its close button would.
void CloseDesktopWindows(const Compositor& compositor, const std::string& appId);

// A window as a task bar of a wlroots compositor sees it
// (zwlr_foreign_toplevel_manager_v1, which phoc offers; toplevels.py).
struct TaskBarEntry {
  bool maximised = false;
  bool minimised = false;
  std::string title;
};
std::vector<TaskBarEntry> TaskBarOf(const Compositor& compositor, const std::string& appId);
// Asks each window of that app_id to close, as a task bar would.
void CloseFromTaskBar(const Compositor& compositor, const std::string& appId);

// What the whole screen shows, in its device pixels; empty while the
// compositor cannot take it.
struct ScreenImage {
  display::Size size;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB row by row
};
ScreenImage WholeScreen(const Compositor& compositor, const std::filesystem::path& folder);
// `device` of it, row by row; empty unless all of it is on the screen.
std::vector<std::uint32_t> Cut(const ScreenImage& screen, const display::Rect& device);

// What the screen shows in `area` (logical; all of it when empty), in the
// physical pixels of an output at `scale` (0: the first output's),
// 0x00RRGGBB row by row; empty while the compositor cannot take it.
// `folder` takes the file on the way.
std::vector<std::uint32_t> ScreenPixels(const Compositor& compositor,
                                        const std::filesystem::path& folder,
                                        const display::Rect& area = {}, int scale = 0);

// `area` scaled up to physical pixels.
display::Rect Physical(const display::Rect& area, int scale);
display::Size SizeOf(const display::Rect& area);

}  // namespace wltest
