#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/display.h"

// Another client on the same server, doing what a window manager or a
// neighbour window would.
namespace x11test {

class Probe {
 public:
  explicit Probe(const std::string& display);
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;
  ~Probe();

  // Sends WM_PROTOCOLS with `protocol` to `window`, as its owner gets it.
  void SendProtocol(unsigned long window, const std::string& protocol, long time);
  // Whether a _NET_WM_PING with `time` for `window` has come back to the root.
  bool PingAnswered(unsigned long window, long time);
  // Maps a window over the area of the root and takes it away again.
  void Cover(int x, int y, int width, int height);
  // The same over `area` of `window`, in its client coordinates.
  void Cover(unsigned long window, const display::Rect& area);
  // Sends `window` a synthetic Expose of `area`.
  void SendExpose(unsigned long window, const display::Rect& area);
  // Sends `window` a synthetic ConfigureNotify that claims `size`, as any
  // client may.
  void SendConfigure(unsigned long window, display::Size size);
  // Lays child windows of its own inside `window` over `areas` and takes
  // them away again, a few in each request, so that the server exposes each
  // area by itself. Returns how many Exposes it sent `window`.
  int ExposeThroughHoles(unsigned long window, const std::vector<display::Rect>& areas);
  // Takes every free cell of the default colormap, writable, as a
  // greedy client does, and stores `colours` in them in turn; they stay
  // taken while the probe lives. Returns how many it took.
  int FillColormap(const std::vector<std::uint32_t>& colours);
  // Destroys another client's window, as a neighbour may.
  void Destroy(unsigned long window);

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace x11test
