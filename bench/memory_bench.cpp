// What the memory system itself does with a surface's bytes: the limits
// that painting and presenting are held to.
#include <cstdint>
#include <cstring>

#include "benchmarks.h"
#include "display/surface.h"

namespace bench {
namespace {

void BM_Memset(benchmark::State& state) {
  const display::Size size = SizeOf(state);
  display::Bitmap bitmap(size.width, size.height, 0);
  void* pixels = bitmap.View().pixels;
  benchmark::DoNotOptimize(pixels);
  // The bitmap is made before the loop, so only the stores are timed. DoNotOptimize lets the
  // pointer escape and ClobberMemory makes the compiler assume the memory is read; without them it
  // could drop the repeated memset.
  for (auto _ : state) {
    std::memset(pixels, 0xFF, BytesOf(size));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BytesOf(size)));
}
// The same sizes as BM_PaintFull, so that the two rates can be set side by side.
BENCHMARK(BM_Memset)->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->Apply(Spread);

}  // namespace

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
  // Counts each copied byte once, although the copy both reads and writes it.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BytesOf(size)));
}

}  // namespace bench
