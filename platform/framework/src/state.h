#pragma once

#include <cstdint>
#include <unordered_map>

#include "user/user.h"

class CWnd;

namespace framework {

// The framework's part of a run.
struct State {
  // The objects of the windows made through the framework, by handle.
  std::unordered_map<std::uint32_t, CWnd*> permanent;
  // The object whose window is being made: it is attached when its window's
  // first message arrives, before CreateWindowEx returns.
  CWnd* creating = nullptr;
  // The message being handled, for Default. Kept here, not in the object,
  // since a handler may delete its own object.
  MSG current;
};

// Null outside every session.
State* CurrentState();

}  // namespace framework
