#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "display/display.h"

namespace bench {

// Runs the benchmarks Google Benchmark's flags in argv select, then prints
// the figures and the ratios against their targets. 0, or 1 when a
// benchmark failed, 2 for an unknown argument.
int RunBenchmarks(int argc, char** argv);

// Min and max of the repetitions beside the library's median: the spread.
void Spread(benchmark::internal::Benchmark* benchmark);

// The surface size a benchmark's two arguments give.
inline display::Size SizeOf(const benchmark::State& state) {
  return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

inline std::size_t BytesOf(display::Size size) {
  return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
}

inline std::string SizeText(display::Size size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// Those that need an X server, registered only when $DISPLAY names one.
void RegisterX11Benchmarks();
// Those that need a compositor, registered only when $WAYLAND_DISPLAY names one.
void RegisterWaylandBenchmarks();

}  // namespace bench
