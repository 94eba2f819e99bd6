#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "child.h"

// What a display server shows of a program, watched from outside it, so
// that no program carries a line of instrumentation.
namespace startup {

using Milliseconds = std::chrono::milliseconds;

inline constexpr std::int64_t kNanosPerMilli = 1'000'000;

inline std::int64_t Nanos(Milliseconds span) {
  return span.count() * kNanosPerMilli;
}

// On Now()'s clock: the first and the last moment of the first frame (the
// same moment where the server says only when it took the frame).
struct Shown {
  std::int64_t first = 0;
  std::int64_t last = 0;
};

class Watch {
 public:
  Watch() = default;
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;
  virtual ~Watch() = default;

  // Writes what FirstFrame sees to `log`, in ms since the exec.
  void LogTo(std::FILE* log) { log_ = log; }

  // Returns once the server has been still for `quiet`; throws after `limit`.
  virtual void Settle(Milliseconds quiet, Milliseconds limit) = 0;

  // The first frame of the first window made since Settle, by `child`, and
  // returns once the server has been still for `quiet` after it. Throws
  // after `limit` since the exec, or if the child ends first.
  virtual Shown FirstFrame(Child& child, Milliseconds quiet, Milliseconds limit) = 0;

 protected:
  std::FILE* Log() const { return log_; }

 private:
  std::FILE* log_ = nullptr;
};

}  // namespace startup
