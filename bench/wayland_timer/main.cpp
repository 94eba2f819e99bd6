// Times a program from its exec to the compositor's taking its first
// buffer, on the Wayland display of the environment, and reads its peak
// resident memory.
//
//   varnholt-wayland-timer [--quiet MS] [--limit MS] [--events] sway|weston PROGRAM [ARG...]
//
// sway: the "new" window event of the program's view, through $SWAYSOCK.
// weston: the program's commit with a buffer on its toplevel's surface, in
// the log of `weston-debug proto` (weston run with --debug).
//
// Prints one line: buffer_us (exec to that moment), hwm_kib (VmHWM, read
// once the compositor has been still for --quiet ms after it) and
// maxrss_kib (wait4's, for comparison only). --events also writes every
// unit read from the compositor after the exec to stderr.
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../damage_timer/child.h"
#include "../damage_timer/timer_options.h"
#include "sway_watch.h"
#include "weston_watch.h"

namespace {

struct Config : timer::TimerOptions {
  std::string compositor;
  std::vector<std::string> program;
};

constexpr const char* kUsage =
    "usage: varnholt-wayland-timer [--quiet MS] [--limit MS] [--events] sway|weston PROGRAM "
    "[ARG...]\n";

std::optional<Config> Parse(int argc, char** argv) {
  Config config;
  int i = timer::ParseTimerOptions(argc, argv, config);
  if (i < 0) return std::nullopt;
  if (i < argc) config.compositor = argv[i++];
  if (config.compositor != "sway" && config.compositor != "weston") return std::nullopt;
  config.program.assign(argv + i, argv + argc);
  if (config.program.empty()) return std::nullopt;
  return config;
}

std::unique_ptr<timer::Watch> Watch(const std::string& compositor) {
  if (compositor == "sway") return std::make_unique<timer::SwayWatch>();
  return std::make_unique<timer::WestonWatch>();
}

long Micros(std::int64_t nanos) {
  return static_cast<long>(nanos / 1000);
}

}  // namespace

int main(int argc, char** argv) {
  const auto config = Parse(argc, argv);
  if (!config) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    const auto watch = Watch(config->compositor);
    if (config->events) watch->LogTo(stderr);
    watch->Settle(config->quiet, config->limit);
    timer::Child child(config->program);
    const std::int64_t buffer = watch->FirstBuffer(child, config->limit);
    watch->LogTo(nullptr);
    watch->Settle(config->quiet, config->limit);
    const long peak = child.PeakRssKib();
    const timer::Child::Ending ending = child.Terminate();
    std::printf("buffer_us=%ld hwm_kib=%ld maxrss_kib=%ld\n", Micros(buffer - child.ExecTime()),
                peak, ending.maxRssKib);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "varnholt-wayland-timer: %s\n", e.what());
    return 1;
  }
}
