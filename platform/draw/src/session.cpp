/*
 * Holds a session's state and finds the current one for the layer's free functions.
 */
#include "draw/session.h"

#include "state.h"

namespace draw {

Session::Session(std::size_t objectQuota)
    : state_(std::make_unique<State>(objectQuota)), current_(*state_) {}

Session::~Session() = default;

void Session::SetObjectQuota(std::size_t quota) {
  state_->objects.SetQuota(quota);
}

State& Current() {
  // Made at the first call outside a session; quota 0 leaves it no room.
  static State none(0);
  State* current = base::CurrentScope<State>::Get();
  return current ? *current : none;
}

std::size_t LiveObjectCount() {
  return Objects().LiveCount();
}

}  // namespace draw
