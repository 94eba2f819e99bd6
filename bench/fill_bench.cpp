// Filling a whole surface through the drawing layer against the memory
// system's own speed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "display/surface.h"
#include "gdi/gdi.h"
#include "gdi/surface_dc.h"

namespace {

void BM_Memset(benchmark::State& state) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(state.range(0) * state.range(1)));
  for (auto _ : state) {
    std::memset(pixels.data(), 0xFF, pixels.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(pixels.size() * sizeof(std::uint32_t)));
}
BENCHMARK(BM_Memset)->Args({1920, 1080});

void BM_FillSurface(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  const display::Surface surface{pixels.data(), width, height, width};
  const RECT all{0, 0, width, height};
  const HDC dc = gdi::CreateSurfaceDC(surface, all, 96);
  const HBRUSH white{GetStockObject(WHITE_BRUSH)};
  for (auto _ : state) {
    FillRect(dc, &all, white);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  DeleteDC(dc);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(pixels.size() * sizeof(std::uint32_t)));
}
BENCHMARK(BM_FillSurface)->Args({1920, 1080});

}  // namespace

BENCHMARK_MAIN();
