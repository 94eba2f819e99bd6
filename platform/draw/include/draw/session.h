#pragma once

#include <cstddef>
#include <memory>

#include "base/current.h"

namespace draw {

struct State;

// Pens, brushes and contexts that may live at once, unless a run says otherwise.
inline constexpr std::size_t kDefaultObjectQuota = 10000;

// The drawing layer's share of a run: the object table with its quota and
// its serials, which count from 1 in every session, and the one writer of
// pixels. While it lives, the published calls act on it; outside every
// session there is nothing to find and no room to make anything.
class Session {
 public:
  explicit Session(std::size_t objectQuota = kDefaultObjectQuota);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  // A lowered quota keeps the objects beyond it; only new ones are refused.
  void SetObjectQuota(std::size_t quota);

 private:
  std::unique_ptr<State> state_;
  base::CurrentScope<State> current_;
};

// Objects alive in the current session that count against its quota.
std::size_t LiveObjectCount();

}  // namespace draw
