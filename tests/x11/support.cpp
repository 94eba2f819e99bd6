/*
 * Helpers for tests that put a window on a real X server and check what became of it. Some drive
 * the display under test: they open it, pump its events into a recording sink and poll until a
 * condition holds. Others look at the same window from outside, through shell tools or a separate
 * Xlib connection, using the hex id that WindowId yields. The pattern and the pixels read from the
 * screen share one form, 0x00RRGGBB in rows from the top, so that whole vectors can be compared.
 */
#include "support.h"

#include <signal.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "png_reader.h"
#include "read_file.h"

// After every header of ours: Xlib's macros would rename what they declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace display {

// Has to stand in the namespace of Rect: googletest finds it by argument-dependent lookup.
void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "(" << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom << ")";
}

void PrintTo(const Size& size, std::ostream* out) {
  *out << size.width << "x" << size.height;
}

}  // namespace display

namespace x11test {
namespace {

// Global because Xlib takes a plain function pointer, which can carry no state. Each TrappedErrors
// zeroes it, so a nested one would wipe the count of the outer.
int x_errors = 0;

// Returning is what keeps the test alive: Xlib's default handler prints the error and exits the
// process. Xlib ignores the value returned.
int CountError(::Display*, XErrorEvent*) {
  ++x_errors;
  return 0;
}

// Xlib's error handler is the whole process's, the display under test's
// too: ours stands only while our own requests are answered.
class TrappedErrors {
 public:
  TrappedErrors() : previous_(XSetErrorHandler(CountError)) { x_errors = 0; }
  TrappedErrors(const TrappedErrors&) = delete;
  TrappedErrors& operator=(const TrappedErrors&) = delete;
  ~TrappedErrors() { XSetErrorHandler(previous_); }

  // Errors arrive asynchronously, after the call that caused them may have returned. The XSync
  // round trip brings in those of every request sent so far on this connection, so the count can
  // be read.
  bool Any(::Display* display) const {
    XSync(display, False);
    return x_errors != 0;
  }

 private:
  XErrorHandler previous_;
};

// A channel as the visual packs it into a pixel, as 8 bits.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
  // The mask must not be zero, or the shift would be as wide as the type; ScreenPixels checks that
  // first. For mask 0xF800 the shift is 11 and the width 5.
  const int shift = std::countr_zero(mask);
  const int width = std::popcount(mask);
  const unsigned long value = (pixel & mask) >> shift;
  if (width >= 8) return static_cast<std::uint32_t>(value >> (width - 8));
  const unsigned long top = mask >> shift;
  // Scales so that the channel's maximum becomes 255, and adding top / 2 rounds to nearest. With 5
  // bits, top is 31, and 16 gives (4080 + 15) / 31 = 132.
  return static_cast<std::uint32_t>((value * 255 + top / 2) / top);
}

using DisplayPtr = std::unique_ptr<::Display, int (*)(::Display*)>;

DisplayPtr Connect(const XServer& server) {
  DisplayPtr display(XOpenDisplay(server.Name().c_str()), XCloseDisplay);
  if (!display) throw std::runtime_error("cannot open " + server.Name());
  return display;
}

bool IsColourMapped(const Visual& visual) {
  return visual.c_class == PseudoColor || visual.c_class == StaticColor ||
         visual.c_class == GrayScale || visual.c_class == StaticGray;
}

std::vector<std::uint32_t> Colours(::Display* display, const XWindowAttributes& attributes) {
  // Cell i is asked for pixel i, so the result can be indexed by pixel value.
  std::vector<XColor> cells(static_cast<std::size_t>(attributes.visual->map_entries));
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i].pixel = i;
  XQueryColors(display, attributes.colormap, cells.data(), static_cast<int>(cells.size()));
  std::vector<std::uint32_t> colours;
  for (const XColor& c : cells) {
    // XColor channels have 16 bits, of which the top 8 are kept: a red of 0xABCD becomes
    // 0x00AB0000.
    colours.push_back(
        static_cast<std::uint32_t>(c.red >> 8 << 16 | c.green >> 8 << 8 | c.blue >> 8));
  }
  return colours;
}

}  // namespace

// Like its siblings, records only the window's address, which keeps nothing alive. The fields an
// event has no use for stay value-initialised.
void RecordingSink::Exposed(display::Window& window, const display::Rect& area) {
  events.push_back({Reported::kExposed, &window, area, {}});
}

void RecordingSink::Resized(display::Window& window, display::Size client) {
  events.push_back({Reported::kResized, &window, {}, client});
}

void RecordingSink::Shown(display::Window& window) {
  events.push_back({Reported::kShown, &window, {}, {}});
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

// Tries the condition at least once, and once more after the last sleep, so success late in the
// wait still counts. The deadline is looked at only between tries: a slow condition can overrun
// the five seconds.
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
    // Dispatching comes first in each round, so that the condition sees the events just recorded.
    display.Dispatch(sink, false);
    return done();
  });
}

std::unique_ptr<display::Display> OpenDisplay(const XServer& server, display::Options options) {
  // Backend and name are overwritten whatever the caller set; the other options pass through.
  options.backend = display::Backend::kX11;
  options.name = server.Name();
  return display::Open(options);
}

std::string WindowId(const XServer& server, const std::string& caption) {
  std::string found;
  Eventually([&] {
    // The caption lands inside a quoted regular expression, so it must hold no single quote and no
    // special characters. The anchors keep "a" from matching a window called "ab".
    found = server.Run("xdotool search --name '^" + caption + "$' 2>/dev/null").out;
    return !found.empty();
  });
  if (found.empty()) throw std::runtime_error("no window called " + caption);
  char hex[32];
  // xdotool prints decimal ids, one to a line; stoul stops at the first line's end, so the first
  // match wins. 4194305 becomes 0x400001.
  std::snprintf(hex, sizeof hex, "0x%lx", std::stoul(found));
  return hex;
}

display::Size Geometry(const XServer& server, const std::string& id) {
  // Declared before the connection and so destroyed after it: the handler still stands while the
  // connection closes.
  const TrappedErrors errors;
  const std::unique_ptr<::Display, int (*)(::Display*)> display(XOpenDisplay(server.Name().c_str()),
                                                                XCloseDisplay);
  if (!display) throw std::runtime_error("cannot open " + server.Name());
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(display.get(), std::stoul(id, nullptr, 16), &root, &x, &y, &width, &height,
                    &border, &depth) ||
      errors.Any(display.get())) {
    throw std::runtime_error("no geometry for window " + id);
  }
  return {static_cast<int>(width), static_cast<int>(height)};
}

std::string Property(const XServer& server, const std::string& id, const std::string& name) {
  // The fixed locale makes the output independent of the one the tests run in. Tool throws if
  // xprop fails.
  return server.Tool("LC_ALL=C.UTF-8 xprop -id " + id + " " + name);
}

// xprop has two wordings: one for a window without the property, one for a name the server has
// never interned as an atom.
bool Unset(const std::string& printed) {
  return printed.find("not found") != std::string::npos ||
         printed.find("no such atom") != std::string::npos;
}

// On a connection of its own, as a screen grabber asks: the window may be
// another process's.
std::vector<std::uint32_t> ScreenPixels(const XServer& server, const std::string& id,
                                        const display::Rect& area) {
  const TrappedErrors errors;
  const DisplayPtr display = Connect(server);
  const ::Window window = std::stoul(id, nullptr, 16);
  XWindowAttributes attributes{};
  // XGetImage fails with BadMatch on a window that is not viewable, so that is settled beforehand.
  // The result is empty rather than an exception because the state may pass, and a caller can
  // poll; a visual without masks will not change, hence the throw below.
  if (!XGetWindowAttributes(display.get(), window, &attributes) || errors.Any(display.get()) ||
      attributes.map_state != IsViewable) {
    return {};
  }
  const Visual& visual = *attributes.visual;
  const bool mapped = IsColourMapped(visual);
  if (!mapped && (visual.red_mask == 0 || visual.green_mask == 0 || visual.blue_mask == 0)) {
    throw std::runtime_error("window " + id + " has no visual with colour masks");
  }
  const std::vector<std::uint32_t> colours =
      mapped ? Colours(display.get(), attributes) : std::vector<std::uint32_t>{};
  const display::Rect r =
      area.Empty() ? display::Rect{0, 0, attributes.width, attributes.height} : area;
  // XDestroyImage is a macro and has no address to give to unique_ptr, hence the lambda.
  const auto destroy = [](XImage* image) { XDestroyImage(image); };
  const std::unique_ptr<XImage, decltype(destroy)> image(
      XGetImage(display.get(), window, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                static_cast<unsigned>(r.bottom - r.top), AllPlanes, ZPixmap),
      destroy);
  // The window can be unmapped or destroyed since its attributes were read, and a rectangle
  // reaching off the screen is refused too. Both end here as an empty result.
  if (!image || errors.Any(display.get())) return {};
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height));
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image.get(), x, y);
      // The at() throws on a pixel beyond the colormap instead of reading past the cells.
      pixels.push_back(mapped ? colours.at(pixel)
                              : Channel(pixel, visual.red_mask) << 16 |
                                    Channel(pixel, visual.green_mask) << 8 |
                                    Channel(pixel, visual.blue_mask));
    }
  }
  return pixels;
}

std::vector<std::uint32_t> ColormapColours(const XServer& server, const std::string& id) {
  const DisplayPtr display = Connect(server);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display.get(), std::stoul(id, nullptr, 16), &attributes) ||
      !IsColourMapped(*attributes.visual)) {
    throw std::runtime_error("window " + id + " has no colormap of cells");
  }
  return Colours(display.get(), attributes);
}

std::vector<std::uint32_t> Reduced(std::vector<std::uint32_t> colours, ChannelBits bits) {
  // Takes n from 0 to 8. For 5, 6 and 5 bits the mask is 0xF8FCF8, and 0x123456 becomes 0x103450.
  // ScreenPixels scales a full 5-bit channel to 255 where this leaves 248, so the two agree only
  // once the screen's pixels are cut here too.
  const auto top = [](int n, int shift) { return (0xFFu << (8 - n) & 0xFFu) << shift; };
  const std::uint32_t kept = top(bits.red, 16) | top(bits.green, 8) | top(bits.blue, 0);
  for (std::uint32_t& c : colours) c &= kept;
  return colours;
}

std::vector<std::uint32_t> Nearest(std::vector<std::uint32_t> colours,
                                   const std::vector<std::uint32_t>& cells) {
  const auto distance = [](std::uint32_t a, std::uint32_t b) {
    long sum = 0;
    for (int shift : {16, 8, 0}) {
      const long d = static_cast<long>(a >> shift & 0xFF) - static_cast<long>(b >> shift & 0xFF);
      sum += d * d;
    }
    return sum;
  };
  for (std::uint32_t& c : colours) {
    // Needs at least one cell, as the result is dereferenced unchecked. min_element returns the
    // first of equals, which gives the lowest cell. Between black and white, 0x808080 is 3 * 128²
    // = 49152 from black and 3 * 127² = 48387 from white, so it turns white.
    c = *std::min_element(cells.begin(), cells.end(), [&](std::uint32_t a, std::uint32_t b) {
      return distance(a, c) < distance(b, c);
    });
  }
  return colours;
}

std::vector<std::uint32_t> PngPixels(const std::string& path) {
  return ReadPng(path).pixels;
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

// The id matters only for kClientKilled, where the server lives on and just drops the client's
// connection. The other two end the server for every client.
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
    // The permissions are read as text because they are octal. "1600" has the 01000 bit, which
    // marks removal; "600" has not.
    fields >> key >> id >> perms >> bytes >> pid;
    if (pid == creator) segments.push_back({bytes, (std::stol(perms, nullptr, 8) & 01000) != 0});
  }
  return segments;
}

// At (1, 2) red is 13, green 13 ^ 10 = 7 and blue 35, giving 0x000D0723. Each channel repeats
// every 256 pixels both ways, so an image shifted by exactly that much looks the same.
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

// Same order as FillWithPattern and ScreenPixels: what the screen should show once a surface of
// this size was filled.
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
    // Copies row by row and takes just the width, so whatever may lie between two rows in memory
    // stays out.
    pixels.insert(pixels.end(), surface.Row(y), surface.Row(y) + surface.width);
  }
  return pixels;
}

}  // namespace x11test
