/*
 * Measures how a window keeps up with a burst of resizes. Run starts the demo as a child, waits
 * for its first frame and fires the resizes one by one; WaitForRight then compares shots of the
 * window with offscreen paints of the same size made in this process. Paints are counted from the
 * child's trace, and size changes from the ConfigureNotify events queued on a connection of Run's
 * own, so both counts are prepared before the first resize. The figures gather in one Storm, which
 * ResizeStorm prints.
 */
#include "resize_storm.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "benchmarks.h"
#include "program_window.h"
#include "run_to_end.h"
#include "startup/child.h"
#include "startup/x11_watch.h"
#include "targets.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
using Picture = std::vector<std::uint32_t>;  // 0x00RRGGBB, row after row

// Drops the top byte, which is no part of the colour, so that a shot and an offscreen paint
// compare by colour alone.
constexpr std::uint32_t kRgb = 0x00FFFFFF;
// Matches only an area that starts at the origin: "(0, 0)-(437, 353)" yields 437 and 353.
const std::regex kPaintedArea(R"(\(0, 0\)-\(([0-9]+), ([0-9]+)\))");

// What the i-th resize asks for: sizes that sweep both axes and never
// repeat one after another.
display::Size Asked(int i) {
  // The width stays within 400 to 999 and the height within 300 to 699. Resize 1 asks for 437x353,
  // resize 2 for 474x406 and resize 500 for 900x400.
  return {400 + i * 37 % 600, 300 + i * 53 % 400};
}

// A read of a window that is not wholly on the screen fails with BadMatch,
// which would end the process: the shot is then empty, and taken again.
int IgnoreError(::Display*, XErrorEvent*) {
  return 0;
}

void Resize(::Window window, display::Size size) {
  // Waits for xdotool to exit, not for the window to take the size: without --sync it only sends
  // the request.
  const std::string why = RunToEnd({"xdotool", "windowsize", std::to_string(window),
                                    std::to_string(size.width), std::to_string(size.height)});
  if (!why.empty()) throw std::runtime_error(why);
}

display::Size ClientSize(::Display* display, ::Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) {
    throw std::runtime_error("the program's window went away");
  }
  return {attributes.width, attributes.height};
}

// What the window shows, or nothing if it cannot be read at that size.
Picture Shot(::Display* display, ::Window window, display::Size size) {
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(size.width),
                            static_cast<unsigned>(size.height), AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  Picture pixels;
  pixels.reserve(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & kRgb);
    }
  }
  XDestroyImage(image);
  return pixels;
}

// The program's own paint of `size` offscreen, as its screenshot holds it.
Picture Reference(display::Size size) {
  // Row after row and masked like Shot's pixels, so that the two vectors can be compared with ==.
  const ProgramWindow program(Offscreen(size));
  const display::Surface surface = program.Screen().Pixels();
  Picture pixels;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) pixels.push_back(surface.At(x, y) & kRgb);
  }
  return pixels;
}

// The client areas of the trace's BeginPaint lines, in order.
std::vector<std::pair<int, int>> Paints(const std::string& trace) {
  std::vector<std::pair<int, int>> paints;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("BeginPaint") == std::string::npos) continue;
    std::smatch area;
    if (std::regex_search(line, area, kPaintedArea)) {
      paints.emplace_back(std::stoi(area[1]), std::stoi(area[2]));
    } else {
      // A paint of some other area still counts as a paint, but the -1 keeps it out of the
      // repeats.
      paints.emplace_back(-1, -1);
    }
  }
  return paints;
}

struct Storm {
  double rightMs = 0;  // when the first right shot was taken, after the last resize
  // When this stays false, rightMs is the time spent looking instead.
  bool right = false;
  int paints = 0;
  int repeats = 0;  // paints of the whole area at the size of the one before
  int configures = 0;
  int sizes = 0;  // changes of size among the ConfigureNotify events
  display::Size last{};
};

// Takes shot after shot for about a second. A shot is held to the size the window has at that
// moment, not to the last one asked for. The offscreen paint of a size is made once and kept, as
// the window may stay at one size for many shots.
void WaitForRight(::Display* display, ::Window window, Clock::time_point last, Storm& storm) {
  std::map<std::pair<int, int>, Picture> references;
  while (Clock::now() - last < std::chrono::seconds(1)) {
    const display::Size size = ClientSize(display, window);
    const Picture shot = Shot(display, window, size);
    // Stamped before the reference is made and compared, so that this shot's own comparison does
    // not count towards rightMs.
    const auto taken = Clock::now();
    storm.last = size;
    auto& reference = references[{size.width, size.height}];
    if (reference.empty()) reference = Reference(size);
    if (!shot.empty() && shot == reference) {
      storm.rightMs = std::chrono::duration<double, std::milli>(taken - last).count();
      storm.right = true;
      return;
    }
  }
  storm.rightMs = std::chrono::duration<double, std::milli>(Clock::now() - last).count();
}

void CountConfigures(::Display* display, Storm& storm) {
  // No window has this size, so the first event counts as a change: 437x353, 437x353, 474x406
  // makes three events and two changes.
  std::pair<int, int> before{-1, -1};
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != ConfigureNotify) continue;
    ++storm.configures;
    const std::pair<int, int> size{event.xconfigure.width, event.xconfigure.height};
    if (size != before) ++storm.sizes;
    before = size;
  }
}

Storm Run(int resizes) {
  XSetErrorHandler(IgnoreError);
  startup::X11Watch watch;
  const startup::Milliseconds quiet{150};
  const startup::Milliseconds limit{5000};
  watch.Settle(quiet, limit);
  startup::Child child(
      {VARNHOLT_DEMO, "--backend", "x11", "--size", "640x480", "--show", "normal", "--trace"});
  watch.FirstFrame(child, quiet, limit);
  const ::Window window = watch.ShownWindow();

  const std::unique_ptr<::Display, int (*)(::Display*)> display(XOpenDisplay(nullptr),
                                                                XCloseDisplay);
  if (!display) throw std::runtime_error("cannot open $DISPLAY");
  XSelectInput(display.get(), window, StructureNotifyMask);
  // The server must have the selection before the first resize, or early ConfigureNotify events
  // would be missed.
  XSync(display.get(), False);
  // Said returns the whole trace from its start, so the paints up to here are subtracted later.
  const std::size_t before = Paints(child.Said()).size();

  for (int i = 1; i <= resizes; ++i) Resize(window, Asked(i));
  Storm storm;
  WaitForRight(display.get(), window, Clock::now(), storm);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the last paints traced

  const auto paints = Paints(child.Said());
  storm.paints = static_cast<int>(paints.size() - before);
  // Starts at the storm's second paint, so that its first is not compared with one from before.
  // Paints of 437x353, 437x353, 474x406 give one repeat.
  for (std::size_t k = before + 1; k < paints.size(); ++k) {
    if (paints[k].first >= 0 && paints[k] == paints[k - 1]) ++storm.repeats;
  }
  CountConfigures(display.get(), storm);
  child.Terminate();
  return storm;
}

}  // namespace

int ResizeStorm(int argc, char** argv) {
  int resizes = 500;
  if (argc == 2 && std::string(argv[0]) == "--resizes") {
    char* end = nullptr;
    const long n = std::strtol(argv[1], &end, 10);
    // 0 stands for a bad count, as it does for a bad command line below; "50x" fails because
    // strtol stops at the x.
    resizes = *end == '\0' && n >= 1 && n <= 100'000 ? static_cast<int>(n) : 0;
  } else if (argc != 0) {
    resizes = 0;
  }
  if (resizes == 0) {
    std::fputs("usage: varnholt-bench --resize-storm [--resizes N]\n", stderr);
    return 2;
  }
  try {
    const Storm storm = Run(resizes);
    const display::Size wanted = Asked(resizes);
    std::printf(
        "resize storm: %d xdotool windowsize calls, the last to %s; the window ends at %s\n",
        resizes, SizeText(wanted).c_str(), SizeText(storm.last).c_str());
    if (storm.right) {
      std::printf(
          "  right picture (no pixel differs) in a shot taken %.1f ms after the last call\n",
          storm.rightMs);
    } else {
      std::printf("  no shot within %.0f ms showed the right picture\n", storm.rightMs);
    }
    std::printf("  ConfigureNotify events the window got: %d, with %d changes of size\n",
                storm.configures, storm.sizes);
    std::printf("  paints during the storm: %d, of which %d at the size of the paint before\n",
                storm.paints, storm.repeats);
    // The storm is run once, so its one figure serves as median, least and most alike.
    PrintRatios(
        {{"storm/right_ms", {storm.rightMs, storm.rightMs, storm.rightMs}},
         {"storm/paints", {1.0 * storm.paints, 1.0 * storm.paints, 1.0 * storm.paints}},
         {"storm/sizes", {1.0 * storm.sizes, 1.0 * storm.sizes, 1.0 * storm.sizes}},
         {"storm/repeats", {1.0 * storm.repeats, 1.0 * storm.repeats, 1.0 * storm.repeats}}},
        stdout);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "varnholt-bench: --resize-storm: %s\n", e.what());
    return 1;
  }
}

}  // namespace bench
