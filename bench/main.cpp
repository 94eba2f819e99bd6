// varnholt-bench: every measurement of the program, in one program.
//
//   varnholt-bench [--benchmark_...]     paints, fills, Cairo, frames (Google Benchmark)
//   varnholt-bench --startup DISPLAY ... exec to the first frame, and peak memory
//   varnholt-bench --resize-storm ...    a storm of resizes: the right picture, and the paints
//   varnholt-bench --storm-cost ...      a storm of 200 sizes: CPU, allocations, memory after
//   varnholt-bench --instructions        the counts that must not regress, under callgrind
//
// Each prints its figures and every ratio of them against its target.
#include <string_view>

#include "benchmarks.h"
#include "instructions.h"
#include "resize_storm.h"
#include "startup/startup.h"
#include "storm_cost.h"

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "--startup") return startup::Run(argc - 2, argv + 2);
  if (mode == "--resize-storm") return bench::ResizeStorm(argc - 2, argv + 2);
  if (mode == "--storm-cost") return bench::StormCost(argc - 2, argv + 2);
  if (mode == "--instructions" && argc == 2) return bench::CountInstructions();
  if (mode == "--count" && argc == 2) return bench::CountPaints();
  return bench::RunBenchmarks(argc, argv);
}
