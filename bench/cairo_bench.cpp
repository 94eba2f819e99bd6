// The program's picture drawn by Cairo, the peer a user would reach for
// without our platform, beside our own paint in the same run.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "benchmarks.h"
#include "peer/cairo_picture.h"
#include "peer/figures.h"
#include "peer/same_pixels.h"
#include "program_window.h"

namespace bench {
namespace {

// A peer that draws other pixels than ours is not a peer.
std::string Check(display::Size size, CairoPicture& cairo) {
  cairo.Paint(std::nullopt);
  const ProgramWindow program(Offscreen(size));
  return Differences(program.Screen().Pixels(), cairo.Pixels(), ProgramFigures(96));
}

void Paint(benchmark::State& state, const std::optional<display::Rect>& clip) {
  const display::Size size = SizeOf(state);
  try {
    CairoPicture cairo(size);
    if (const std::string differs = Check(size, cairo); !differs.empty()) {
      state.SkipWithError(differs.c_str());
      return;
    }
    for (auto _ : state) {
      cairo.Paint(clip);
      benchmark::ClobberMemory();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void BM_CairoFull(benchmark::State& state) {
  Paint(state, std::nullopt);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BytesOf(SizeOf(state))));
}
BENCHMARK(BM_CairoFull)->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->Apply(Spread);

void BM_CairoClip64(benchmark::State& state) {
  Paint(state, kClipSquare);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BytesOf({64, 64})));
}
BENCHMARK(BM_CairoClip64)->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->Apply(Spread);

}  // namespace
}  // namespace bench
