// Paints of the program's own window, through its message map and the
// platform's paint cycle, on an offscreen screen.
#include <chrono>
#include <cstdint>
#include <exception>

#include "benchmarks.h"
#include "display/offscreen.h"
#include "peer/figures.h"
#include "program_window.h"
#include "quiet.h"

namespace bench {
namespace {

// Every iteration must have reached the screen, or the figure means nothing.
void CheckPresents(benchmark::State& state, const ProgramWindow& program, int before) {
  if (display::PresentCount(program.Screen()) != before + static_cast<int>(state.iterations())) {
    state.SkipWithError("a paint did not reach the screen");
  }
}

void Paint(benchmark::State& state, const RECT* area) {
  const display::Size size = SizeOf(state);
  try {
    ProgramWindow program(Offscreen(size));
    const int before = display::PresentCount(program.Screen());
    for (auto _ : state) {
      program.Repaint(area);
      benchmark::ClobberMemory();
    }
    CheckPresents(state, program, before);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// Erase, the five figures, EndPaint, over the whole client area.
void BM_PaintFull(benchmark::State& state) {
  Paint(state, nullptr);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BytesOf(SizeOf(state))));
}
BENCHMARK(BM_PaintFull)->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->Apply(Spread);

// Only a 64x64 square inside figure 1 is invalid: what a paint costs when
// every stage clips before it loops.
void BM_PaintClip64(benchmark::State& state) {
  const RECT square{kClipSquare.left, kClipSquare.top, kClipSquare.right, kClipSquare.bottom};
  Paint(state, &square);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BytesOf({64, 64})));
}
BENCHMARK(BM_PaintClip64)->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->Apply(Spread);

// The clipped paint after the quiet a frame on a real display comes after,
// in real time as the frames are: with its code and data out of the caches.
void BM_PaintClip64Quiet(benchmark::State& state) {
  const RECT square{kClipSquare.left, kClipSquare.top, kClipSquare.right, kClipSquare.bottom};
  try {
    ProgramWindow program(Offscreen(SizeOf(state)));
    program.Pump();  // the first Expose's paint
    const int before = display::PresentCount(program.Screen());
    for (auto _ : state) {
      Quiet([&] { program.Pump(); });
      const auto start = std::chrono::steady_clock::now();
      program.Repaint(&square);
      state.SetIterationTime(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    CheckPresents(state, program, before);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// At the sizes of the frames it is held to.
BENCHMARK(BM_PaintClip64Quiet)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->UseManualTime()
    ->Iterations(kQuietIterations)
    ->Apply(Spread);

}  // namespace
}  // namespace bench
