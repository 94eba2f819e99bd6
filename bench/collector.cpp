/*
 * Passes each report on to the library's default display reporter and keeps the times for later.
 * ReportRuns sorts the runs into failures, single iterations and time aggregates, and Figures
 * merges the last two, so it is complete only after the run.
 */
#include "collector.h"

namespace bench {
namespace {

// Leaves out the other parts of the run's name, so that repetitions and their aggregates share one
// key.
std::string NameOf(const benchmark::BenchmarkReporter::Run& run) {
  const benchmark::BenchmarkName& name = run.run_name;
  return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

double Microseconds(const benchmark::BenchmarkReporter::Run& run) {
  // The adjusted time is in the run's own unit: 2 ms becomes 2 * 1e6 / 1e3 = 2000.
  return run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

}  // namespace

Collector::Collector() : shown_(benchmark::CreateDefaultDisplayReporter()) {}

bool Collector::ReportContext(const Context& context) {
  return shown_->ReportContext(context);
}

void Collector::ReportRuns(const std::vector<Run>& runs) {
  shown_->ReportRuns(runs);
  for (const Run& run : runs) {
    const std::string name = NameOf(run);
    if (run.error_occurred) {
      failures_.push_back(name + ": " + run.error_message);
    } else if (run.run_type == Run::RT_Iteration) {
      runs_[name].push_back(Microseconds(run));
    } else if (run.aggregate_unit == benchmark::kTime) {
      aggregates_[name][run.aggregate_name] = Microseconds(run);
    }
  }
}

void Collector::Finalize() {
  shown_->Finalize();
}

Results Collector::Figures() const {
  Results figures;
  for (const auto& [name, values] : runs_) figures[name] = Summarise(values);
  for (const auto& [name, stats] : aggregates_) {
    // Replaces the figure taken from single runs, but only when all three statistics are there.
    if (stats.contains("median") && stats.contains("min") && stats.contains("max")) {
      figures[name] = {stats.at("median"), stats.at("min"), stats.at("max")};
    }
  }
  return figures;
}

bool Collector::Console() const {
  return dynamic_cast<const benchmark::ConsoleReporter*>(shown_.get()) != nullptr;
}

}  // namespace bench
