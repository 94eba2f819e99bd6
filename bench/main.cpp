#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "benchmarks.h"

namespace bench {
namespace {

double Min(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

double Max(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

bool Have(const char* variable) {
  const char* name = std::getenv(variable);
  return name != nullptr && *name != '\0';
}

// Presenting is measured against a copy of the same bytes, in real time on
// both sides, since the server does its part in another process.
void RegisterDisplayBenchmarks() {
  for (auto* b : {benchmark::RegisterBenchmark("BM_Memcpy", BM_Memcpy),
                  benchmark::RegisterBenchmark("BM_Present", BM_Present)}) {
    b->Args({1920, 1080})->Args({3840, 2160})->UseRealTime()->Apply(Spread);
  }
  RegisterX11Frames();
}

}  // namespace

void Spread(benchmark::internal::Benchmark* benchmark) {
  benchmark->ComputeStatistics("min", Min)->ComputeStatistics("max", Max);
}

}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  if (bench::Have("DISPLAY")) bench::RegisterDisplayBenchmarks();
  if (bench::Have("WAYLAND_DISPLAY")) bench::RegisterWaylandFrames();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
