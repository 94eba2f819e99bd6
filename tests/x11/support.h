#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "display/display.h"
#include "eventually.h"
#include "x_server.h"

namespace display {
// For the tests' messages: (left, top)-(right, bottom).
void PrintTo(const Rect& rect, std::ostream* out);
// WxH.
void PrintTo(const Size& size, std::ostream* out);
}  // namespace display

// What the X11 tests share: a sink that records, waiting, reading back.
namespace x11test {

struct Reported {
  enum Kind { kExposed, kResized, kShown, kCloseRequested, kDestroyed } kind;
  display::Window* window;
  display::Rect area;
  display::Size size;
};

class RecordingSink final : public display::EventSink {
 public:
  void Exposed(display::Window& window, const display::Rect& area) override;
  void Resized(display::Window& window, display::Size client) override;
  void Shown(display::Window& window) override;
  void CloseRequested(display::Window& window) override;
  void Destroyed(display::Window& window) override;

  int Count(Reported::Kind kind) const;
  std::vector<Reported> events;
};

// Dispatches, never blocking, until `done` holds or a few seconds have gone.
bool DispatchUntil(display::Display& display, RecordingSink& sink,
                   const std::function<bool()>& done);

std::unique_ptr<display::Display> OpenDisplay(const XServer& server, display::Options options = {});

// The window's id as the tools want it, found by its caption.
std::string WindowId(const XServer& server, const std::string& caption);
// The window's size as the server has it.
display::Size Geometry(const XServer& server, const std::string& id);
// One property of the window, as xprop prints it.
std::string Property(const XServer& server, const std::string& id, const std::string& name);
// Whether xprop printed that the property is not set.
bool Unset(const std::string& printed);

// What the server shows in `area` of the window (all of it when empty),
// 0x00RRGGBB, row by row; none while it cannot be read (not viewable,
// say). A channel narrower than 8 bits is scaled up to 8, a wider one cut
// to its top 8; a colour-mapped pixel is its cell's colour so cut.
std::vector<std::uint32_t> ScreenPixels(const XServer& server, const std::string& id,
                                        const display::Rect& area = {});
// The colours of the window's colormap, so cut, by pixel value.
std::vector<std::uint32_t> ColormapColours(const XServer& server, const std::string& id);
// What a TrueColor visual keeps of a colour of ours: each channel's top
// bits, as many as it has, 8 at most.
struct ChannelBits {
  int red = 8;
  int green = 8;
  int blue = 8;
};
std::vector<std::uint32_t> Reduced(std::vector<std::uint32_t> colours, ChannelBits bits);
// What a colour-mapped one shows: the colour of `cells` nearest to each,
// by the sum of the squared differences of the channels; the lowest cell
// of equals.
std::vector<std::uint32_t> Nearest(std::vector<std::uint32_t> colours,
                                   const std::vector<std::uint32_t>& cells);

// A PNG file's pixels, 0x00RRGGBB, row by row.
std::vector<std::uint32_t> PngPixels(const std::string& path);

// The ways a client loses its server.
enum class Loss { kServerEnded, kServerKilled, kClientKilled };
const char* Describe(Loss loss);
void Lose(XServer& server, Loss loss, const std::string& id);

struct Segment {
  long bytes;
  bool removed;  // marked for removal: goes with its last mapping
};
// The System V shared-memory segments that `creator` made and that still exist.
std::vector<Segment> SegmentsOf(pid_t creator);

// Every pixel different from its neighbours, every channel its own.
std::uint32_t Pattern(int x, int y);
void FillWithPattern(const display::Surface& surface);
std::vector<std::uint32_t> PatternPixels(display::Size size);
std::vector<std::uint32_t> Pixels(const display::Surface& surface);

constexpr std::uint32_t kWhite = 0x00FFFFFF;

}  // namespace x11test
