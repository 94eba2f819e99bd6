#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "results.h"

// Shows the runs as --benchmark_format asks and keeps each benchmark's
// real time per iteration, in microseconds, for the ratios.
namespace bench {

class Collector : public benchmark::BenchmarkReporter {
 public:
  Collector();

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  // By benchmark and arguments ("BM_PaintFull/1920/1080"): the median, min
  // and max of the repetitions where they were aggregated, else of the runs.
  Results Figures() const;
  // One line for each benchmark that failed.
  const std::vector<std::string>& Failures() const { return failures_; }
  // Whether what is shown is for people to read, not for a program.
  bool Console() const;

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> shown_;
  std::map<std::string, std::vector<double>> runs_;
  std::map<std::string, std::map<std::string, double>> aggregates_;
  std::vector<std::string> failures_;
};

}  // namespace bench
