// Whole frames on a real display: from an expose, an invalidate of the
// area and the update that paints and presents it, to the server holding
// the pixels; beside floor clients that put a buffer by the same means,
// filled in advance or whitened just before. Real time throughout, as the
// server works in a process of its own.
#include <chrono>
#include <cstdint>
#include <exception>
#include <string>

#include "benchmarks.h"
#include "frame_floor/wayland_put.h"
#include "frame_floor/x11_put.h"
#include "peer/figures.h"
#include "program_window.h"
#include "quiet.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

bool Clipped(const benchmark::State& state) {
  return state.range(2) != 0;
}

display::Rect Area(const benchmark::State& state) {
  return Clipped(state) ? kClipSquare : display::Whole(SizeOf(state));
}

std::int64_t AreaBytes(const benchmark::State& state) {
  const display::Rect a = Area(state);
  return static_cast<std::int64_t>(BytesOf({a.right - a.left, a.bottom - a.top}));
}

std::string Text(display::Size size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The window, shown and exposed, or why not.
std::string Ready(ProgramWindow& program, display::Size size) {
  const display::Size screen = program.ScreenSize();
  if (screen.width < size.width || screen.height < size.height) {
    return "the screen, " + Text(screen) + ", is smaller than the window";
  }
  if (!program.AwaitPaint(std::chrono::seconds(2))) return "the window was not exposed within 2 s";
  return {};
}

void ProgramFrame(benchmark::State& state, display::Backend backend) {
  const display::Size size = SizeOf(state);
  display::Options options;
  options.backend = backend;
  options.size = size;
  const display::Rect area = Area(state);
  const RECT rect{area.left, area.top, area.right, area.bottom};
  try {
    ProgramWindow program(options);
    if (const std::string why = Ready(program, size); !why.empty()) {
      state.SkipWithError(why.c_str());
      return;
    }
    // Twice untimed: the second frame makes the second buffer a Wayland
    // window draws into while the compositor holds the first.
    for (int warm = 0; warm < 2; ++warm) {
      Quiet([&] { program.Pump(); });
      program.Repaint(&rect);
      program.Sync();
    }
    for (auto _ : state) {
      Quiet([&] { program.Pump(); });
      const auto start = Clock::now();
      program.Repaint(&rect);
      // Through MIT-SHM the X11 back end's Present ends in a round trip of
      // its own; a Wayland commit needs one after it.
      if (backend == display::Backend::kWayland) program.Sync();
      state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  state.SetBytesProcessed(state.iterations() * AreaBytes(state));
}

void BM_X11Frame(benchmark::State& state) {
  ProgramFrame(state, display::Backend::kX11);
}

void BM_WaylandFrame(benchmark::State& state) {
  ProgramFrame(state, display::Backend::kWayland);
}

// A floor's put of the frame's area, timed alone, or (`kWhitens`) with a
// memset of the area into the buffer first: what writing every pixel costs
// after the quiet, as the program's paint writes them. A floor paced by the
// compositor also makes sure, untimed, that its last put was shown.
template <typename Floor, bool kWhitens, typename... Args>
void FloorFrame(benchmark::State& state, Args... args) {
  const display::Rect area = Area(state);
  try {
    Floor floor(SizeOf(state), args...);
    for (auto _ : state) {
      Quiet([] {});
      if constexpr (requires { floor.AwaitFrame(); }) floor.AwaitFrame();
      const auto start = Clock::now();
      if constexpr (kWhitens) floor.Whiten(area);
      floor.Put(area);
      state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  state.SetBytesProcessed(state.iterations() * AreaBytes(state));
}

// Name/W/H/0 is a full-window frame, Name/W/H/1 the 64x64 square's.
void Frames(benchmark::internal::Benchmark* b) {
  for (const std::int64_t clipped : {0, 1}) {
    b->Args({1920, 1080, clipped})->Args({3840, 2160, clipped});
  }
  b->UseManualTime()->Iterations(kQuietIterations)->Apply(Spread);
}

}  // namespace

void RegisterX11Frames() {
  benchmark::RegisterBenchmark("BM_X11Frame", BM_X11Frame)->Apply(Frames);
  benchmark::RegisterBenchmark("BM_X11Floor", FloorFrame<X11Put, false>)->Apply(Frames);
  benchmark::RegisterBenchmark("BM_X11FloorWhitening", FloorFrame<X11Put, true>)->Apply(Frames);
}

// The program's window puts two buffers by turns while the compositor holds
// one, and so does the whitening floor.
void RegisterWaylandFrames() {
  benchmark::RegisterBenchmark("BM_WaylandFrame", BM_WaylandFrame)->Apply(Frames);
  benchmark::RegisterBenchmark("BM_WaylandFloor", FloorFrame<WaylandPut, false, int>, 1)
      ->Apply(Frames);
  benchmark::RegisterBenchmark("BM_WaylandFloorTwoBuffers", FloorFrame<WaylandPut, false, int>, 2)
      ->Apply(Frames);
  benchmark::RegisterBenchmark("BM_WaylandFloorWhitening", FloorFrame<WaylandPut, true, int>, 2)
      ->Apply(Frames);
}

}  // namespace bench
