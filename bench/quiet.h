#pragma once

#include <chrono>
#include <thread>

// A core that has slept comes back with its caches emptied (on a virtual
// machine, even after 50 ms of sleeping a millisecond at a time): the
// server wakes later for the next frame, and a paint finds its code, its
// data and its pixels out of the caches. So a frame and everything it is
// held to are measured after the same quiet. Long enough, too, for the
// compositor's frame callback, which the Wayland back end waits for before
// it commits again: headless outputs show sixty frames a second, and
// weston's repaint of a 4K output takes some of the next.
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
