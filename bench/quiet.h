#pragma once

#include <chrono>
#include <thread>

// A server that has slept longer wakes later for the next frame (by tens of
// microseconds on a virtual machine), and a paint after a pause finds its
// code and data out of the caches: a frame and everything it is held to
// are measured after the same quiet, in steps of a millisecond. Long
// enough, too, for the compositor's frame callback, which the Wayland back
// end waits for before it commits again: headless outputs show sixty frames
// a second, and weston's repaint of a 4K output takes some of the next.
namespace bench {

constexpr std::chrono::milliseconds kFrameGap{50};
// Each iteration waits kFrameGap first: few of them.
constexpr int kQuietIterations = 40;

// Calls `step`, which handles what has come, every millisecond or so.
template <typename Step>
void Quiet(Step step) {
  const auto end = std::chrono::steady_clock::now() + kFrameGap;
  do {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (std::chrono::steady_clock::now() < end);
}

}  // namespace bench
