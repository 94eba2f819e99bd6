#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "../damage_timer/child.h"
#include "channel.h"

// What the compositor reports of its clients, read from outside them: its
// stream cut into units (a line of its log, an event), each stamped with
// when it came.
namespace timer {

using Milliseconds = std::chrono::milliseconds;

class Watch {
 public:
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;
  virtual ~Watch() = default;

  // Writes every unit FirstBuffer reads to `log`, in ms since the exec.
  void LogTo(std::FILE* log) { log_ = log; }

  // Returns once the compositor has reported nothing for `quiet`; throws
  // after `limit`.
  void Settle(Milliseconds quiet, Milliseconds limit);

  // When the compositor took the first buffer of `child`'s toplevel, on
  // Now()'s clock. Throws after `limit` since the exec, or if the child
  // ends first.
  virtual std::int64_t FirstBuffer(Child& child, Milliseconds limit) = 0;

 protected:
  explicit Watch(int fd) : channel_(fd) {}

  Channel& Stream() { return channel_; }

  // Takes the next whole unit out of the stream's pending bytes, if there
  // is one.
  virtual bool Next(std::string& unit) = 0;

  // Feeds `take` each unit from now on until it answers true; returns when
  // that unit came.
  std::int64_t Until(Child& child, Milliseconds limit,
                     const std::function<bool(const std::string&)>& take);

 private:
  Channel channel_;
  std::FILE* log_ = nullptr;
};

}  // namespace timer
