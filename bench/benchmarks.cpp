/*
 * Runs the selected benchmarks and reports them twice: the collector shows them as they run, then
 * its gathered figures are printed as a table and handed on for the ratios. Benchmarks that need a
 * display are registered between Initialize and the run, so the run can select them too. Failures
 * are listed last and decide the exit status.
 */
#include "benchmarks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "collector.h"
#include "targets.h"

namespace bench {
namespace {

// Empty input gives 0, because min_element would then return end(), which must not be
// dereferenced.
double Min(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

double Max(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// A variable set to the empty string counts as unset.
bool Have(const char* variable) {
  const char* name = std::getenv(variable);
  return name != nullptr && *name != '\0';
}

void PrintFigures(const Results& figures, std::FILE* out) {
  std::fprintf(out, "  %-40s %12s  %23s\n", "benchmark, real time per iteration", "median (us)",
               "min - max (us)");
  for (const auto& [name, f] : figures) {
    std::fprintf(out, "  %-40s %12.2f  %10.2f - %10.2f\n", name.c_str(), f.median, f.min, f.max);
  }
}

}  // namespace

void Spread(benchmark::internal::Benchmark* benchmark) {
  benchmark->ComputeStatistics("min", Min)->ComputeStatistics("max", Max);
}

int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  if (Have("DISPLAY")) RegisterX11Benchmarks();
  if (Have("WAYLAND_DISPLAY")) RegisterWaylandBenchmarks();
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  // Beside JSON or CSV on standard output, the tables go to standard error.
  std::FILE* out = collector.Console() ? stdout : stderr;
  const Results figures = collector.Figures();
  if (!figures.empty()) {
    std::fputc('\n', out);
    PrintFigures(figures, out);
    PrintRatios(figures, out);
  }
  for (const std::string& failure : collector.Failures()) {
    std::fprintf(stderr, "varnholt-bench: %s\n", failure.c_str());
  }
  return collector.Failures().empty() ? 0 : 1;
}

}  // namespace bench
