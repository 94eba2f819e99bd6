#include "error_trap.h"

namespace display::x11 {
namespace {

// Xlib's handlers take no context, so the innermost trap is found here.
ErrorTrap* innermost = nullptr;

// The connection's own exit handler records the loss; Xlib's default here
// would print a paragraph first.
int IgnoreIoError(::Display*) {
  return 0;
}

}  // namespace

void ErrorTrap::InstallHandlers() {
  XSetErrorHandler(&ErrorTrap::OnError);
  XSetIOErrorHandler(&IgnoreIoError);
}

ErrorTrap::ErrorTrap(::Display* display) : display_(display), outer_(innermost) {
  XSync(display_, False);
  innermost = this;
}

ErrorTrap::~ErrorTrap() {
  innermost = outer_;
}

bool ErrorTrap::Caught() {
  XSync(display_, False);
  return caught_;
}

int ErrorTrap::OnError(::Display* display, XErrorEvent*) {
  for (ErrorTrap* trap = innermost; trap != nullptr; trap = trap->outer_) {
    if (trap->display_ == display) {
      trap->caught_ = true;
      break;
    }
  }
  return 0;
}

}  // namespace display::x11
