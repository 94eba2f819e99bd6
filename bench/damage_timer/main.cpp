// Times a program from its exec to the last pixel of its first frame on the
// X server named by $DISPLAY, and reads its peak resident memory.
//
//   varnholt-damage-timer [--quiet MS] [--limit MS] [--events] PROGRAM [ARG...]
//
// Prints one line: frame_us (exec to the last damage inside the program's
// window before the screen was still for --quiet ms), first_us (exec to the
// first such damage), damages, hwm_kib (VmHWM, the exact high-water mark of
// the exec'd image), maxrss_kib (wait4's, for comparison only: the kernel
// takes it from approximate per-CPU counters, and it would include the
// forked timer's pages had they been more) and the window's id and place.
// --events also writes every damage and window event, in ms since the
// exec, to stderr.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "child.h"
#include "frame_watch.h"
#include "timer_options.h"

namespace {

struct Config : timer::TimerOptions {
  std::vector<std::string> program;
};

constexpr const char* kUsage =
    "usage: varnholt-damage-timer [--quiet MS] [--limit MS] [--events] PROGRAM [ARG...]\n";

std::optional<Config> Parse(int argc, char** argv) {
  Config config;
  int i = timer::ParseTimerOptions(argc, argv, config);
  if (i < 0) return std::nullopt;
  config.program.assign(argv + i, argv + argc);
  if (config.program.empty()) return std::nullopt;
  return config;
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
    timer::FrameWatch watch;
    if (config->events) watch.LogTo(stderr);
    watch.Settle(config->quiet, config->limit);
    timer::Child child(config->program);
    const timer::Frame frame = watch.FirstFrame(child, config->quiet, config->limit);
    const long peak = child.PeakRssKib();
    const timer::Child::Ending ending = child.Terminate();
    std::printf(
        "frame_us=%ld first_us=%ld damages=%d hwm_kib=%ld maxrss_kib=%ld window=0x%lx "
        "area=%ux%u+%d+%d\n",
        Micros(frame.last - child.ExecTime()), Micros(frame.first - child.ExecTime()),
        frame.damages, peak, ending.maxRssKib, frame.window, frame.area.width, frame.area.height,
        frame.area.x, frame.area.y);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "varnholt-damage-timer: %s\n", e.what());
    return 1;
  }
}
