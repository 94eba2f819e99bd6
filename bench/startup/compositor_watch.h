#pragma once

#include <functional>
#include <string>

#include "channel.h"
#include "watch.h"

// A Wayland compositor's report of its clients: its stream cut into units
// (a line of its log, an event), each stamped with when it came.
namespace startup {

class CompositorWatch : public Watch {
 public:
  void Settle(Milliseconds quiet, Milliseconds limit) override;
  // From the exec to the compositor's taking the first buffer.
  Shown FirstFrame(Child& child, Milliseconds quiet, Milliseconds limit) override;

 protected:
  explicit CompositorWatch(int fd) : channel_(fd) {}

  Channel& Stream() { return channel_; }

  // When the compositor took the first buffer of `child`'s toplevel.
  virtual std::int64_t FirstBuffer(Child& child, Milliseconds limit) = 0;

  // Takes the next whole unit out of the stream's pending bytes, if there
  // is one.
  virtual bool Next(std::string& unit) = 0;

  // Feeds `take` each unit from now on until it answers true; returns when
  // that unit came.
  std::int64_t Until(Child& child, Milliseconds limit,
                     const std::function<bool(const std::string&)>& take);

 private:
  Channel channel_;
};

}  // namespace startup
