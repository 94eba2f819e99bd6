#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

#include "display/display.h"

namespace bench {

// Min and max of the repetitions beside the library's median: the spread.
void Spread(benchmark::internal::Benchmark* benchmark);

// The surface size a benchmark's two arguments give.
inline display::Size SizeOf(const benchmark::State& state) {
  return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

inline std::size_t BytesOf(display::Size size) {
  return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
}

// Those that need an X server, registered only when $DISPLAY names one.
void BM_Memcpy(benchmark::State& state);
void BM_Present(benchmark::State& state);
void RegisterX11Frames();
// Those that need a compositor, registered only when $WAYLAND_DISPLAY names one.
void RegisterWaylandFrames();

}  // namespace bench
