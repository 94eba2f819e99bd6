#include "compositor_watch.h"

#include <algorithm>
#include <stdexcept>

namespace startup {
namespace {

// How often a silent wait looks whether the program is still there.
constexpr std::int64_t kLookEvery = 20 * kNanosPerMilli;

}  // namespace

void CompositorWatch::Settle(Milliseconds quiet, Milliseconds limit) {
  const std::int64_t end = Now() + Nanos(limit);
  std::int64_t still = Now();
  std::string unit;
  while (Now() - still < Nanos(quiet)) {
    if (Now() > end) throw std::runtime_error("the compositor did not come to rest");
    const std::int64_t at = channel_.Read(std::min(end, still + Nanos(quiet)));
    if (at == 0) continue;
    while (Next(unit)) still = at;
  }
}

std::int64_t CompositorWatch::Until(Child& child, Milliseconds limit,
                                    const std::function<bool(const std::string&)>& take) {
  const std::int64_t end = child.ExecTime() + Nanos(limit);
  std::string unit;
  for (;;) {
    if (Now() >= end) {
      throw std::runtime_error("no first buffer within " + std::to_string(limit.count()) + " ms");
    }
    const std::int64_t at = channel_.Read(std::min(end, Now() + kLookEvery));
    // Only after a silent wait: what it sent before it ended still counts.
    if (at == 0 && !child.Running()) {
      throw std::runtime_error("the program ended before its first buffer");
    }
    while (at != 0 && Next(unit)) {
      if (Log() != nullptr) {
        std::fprintf(Log(), "%9.3f ms  %s\n",
                     static_cast<double>(at - child.ExecTime()) / kNanosPerMilli, unit.c_str());
      }
      if (take(unit)) return at;
    }
  }
}

// The memory is read once the compositor has been still again.
Shown CompositorWatch::FirstFrame(Child& child, Milliseconds quiet, Milliseconds limit) {
  const std::int64_t at = FirstBuffer(child, limit);
  Settle(quiet, limit);
  return {at, at};
}

}  // namespace startup
