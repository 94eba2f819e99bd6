#pragma once

#include <memory>

#include "display/rect.h"

// The floor of a frame on Wayland: an xdg_toplevel of its own and one
// XRGB8888 wl_shm buffer filled white in advance, put with attach,
// damage_buffer and commit and followed by a roundtrip, as the program's
// back end presents. libwayland-client alone, on a connection of its own.
// With two buffers, put by turns, it shows what the compositor's taking
// another buffer costs, as the back end's does while it holds one.
namespace bench {

class WaylandPut {
 public:
  // Throws std::runtime_error when there is no compositor, it lacks what a
  // window needs, or the window is not configured within 2 s.
  WaylandPut(display::Size size, int buffers);
  WaylandPut(const WaylandPut&) = delete;
  WaylandPut& operator=(const WaylandPut&) = delete;
  ~WaylandPut();

  // Waits, up to 1 s, for the compositor to have shown the last commit, as
  // the program's back end waits before it commits again.
  void AwaitFrame();
  // Stores white over `area` of the buffer the next put attaches.
  void Whiten(const display::Rect& area);
  // Commits `area` of the buffer and waits for the compositor to have
  // handled it.
  void Put(const display::Rect& area);

  struct Buffer;
  struct State;  // what the listeners see

 private:
  std::unique_ptr<State> state_;
};

}  // namespace bench
