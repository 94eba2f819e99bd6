// On a real display: whole frames, from an invalidate of the area and the
// update that paints and presents it to the server holding the pixels,
// beside floor clients that put a buffer by the same means, filled in
// advance or whitened just before; and presenting a painted frame beside a
// copy of its bytes. Real time throughout, as the server works in a process
// of its own.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "benchmarks.h"
#include "display/surface.h"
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

// The window, shown and exposed, or why not. The server copies only what
// is on its screen, so a window larger than the screen would make a frame
// look cheaper than it is; a window manager's frame can push the window off
// the screen too: run these without one.
std::string Ready(ProgramWindow& program, display::Size size) {
  const display::Size screen = program.ScreenSize();
  if (screen.width < size.width || screen.height < size.height) {
    return "the screen, " + SizeText(screen) + ", is smaller than the window";
  }
  // Until the server has mapped the window, a present draws nothing.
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
      // The server has the frame once a round trip is back: an X11 put does
      // not wait for it, nor does a Wayland commit.
      program.Sync();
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

// Through MIT-SHM that is XShmPutImage and XSync; without it the back end
// stops at XFlush, and so does the figure.
void BM_Present(benchmark::State& state) {
  const display::Size size = SizeOf(state);
  display::Options options;
  options.backend = display::Backend::kX11;
  options.size = size;
  try {
    ProgramWindow program(options);
    if (const std::string why = Ready(program, size); !why.empty()) {
      state.SkipWithError(why.c_str());
      return;
    }
    display::Window& window = program.Screen();
    const display::Rect all = display::Whole(size);
    for (auto _ : state) {
      window.Present(all);
      program.Sync();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BytesOf(size)));
}

// The copy the server makes when it shows a frame.
void BM_Memcpy(benchmark::State& state) {
  const display::Size size = SizeOf(state);
  display::Bitmap from(size.width, size.height, 0x00FFFFFF);
  display::Bitmap to(size.width, size.height, 0);
  void* source = from.View().pixels;
  void* target = to.View().pixels;
  benchmark::DoNotOptimize(source);
  benchmark::DoNotOptimize(target);
  for (auto _ : state) {
    std::memcpy(target, source, BytesOf(size));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BytesOf(size)));
}

// Name/W/H/0 is a full-window frame, Name/W/H/1 the 64x64 square's.
void Frames(benchmark::internal::Benchmark* b) {
  for (const std::int64_t clipped : {0, 1}) {
    b->Args({1920, 1080, clipped})->Args({3840, 2160, clipped});
  }
  b->UseManualTime()->Iterations(kQuietIterations)->Apply(Spread);
}

}  // namespace

void RegisterX11Benchmarks() {
  for (auto* b : {benchmark::RegisterBenchmark("BM_Memcpy", BM_Memcpy),
                  benchmark::RegisterBenchmark("BM_Present", BM_Present)}) {
    b->Args({1920, 1080})->Args({3840, 2160})->UseRealTime()->Apply(Spread);
  }
  benchmark::RegisterBenchmark("BM_X11Frame", BM_X11Frame)->Apply(Frames);
  benchmark::RegisterBenchmark("BM_X11Floor", FloorFrame<X11Put, false>)->Apply(Frames);
  benchmark::RegisterBenchmark("BM_X11FloorWhitening", FloorFrame<X11Put, true>)->Apply(Frames);
}

// The program's window puts two buffers by turns while the compositor holds
// one, and so does the whitening floor.
void RegisterWaylandBenchmarks() {
  benchmark::RegisterBenchmark("BM_WaylandFrame", BM_WaylandFrame)->Apply(Frames);
  benchmark::RegisterBenchmark("BM_WaylandFloor", FloorFrame<WaylandPut, false, int>, 1)
      ->Apply(Frames);
  benchmark::RegisterBenchmark("BM_WaylandFloorTwoBuffers", FloorFrame<WaylandPut, false, int>, 2)
      ->Apply(Frames);
  benchmark::RegisterBenchmark("BM_WaylandFloorWhitening", FloorFrame<WaylandPut, true, int>, 2)
      ->Apply(Frames);
}

}  // namespace bench
