#pragma once

#include "xlib.h"

// X errors arrive asynchronously, and one on a window that another client has
// destroyed must not end the run: every error is ignored unless a trap on its
// connection is waiting for it.
namespace display::x11 {

// Catches the errors of the requests made while it lives.
class ErrorTrap {
 public:
  // Installs the process-wide handlers; safe to call again.
  static void InstallHandlers();

  explicit ErrorTrap(::Display* display);
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  ~ErrorTrap();

  // Waits for the server to answer everything so far.
  bool Caught();

 private:
  static int OnError(::Display* display, XErrorEvent* event);

  ::Display* display_;
  ErrorTrap* outer_;
  bool caught_ = false;
};

}  // namespace display::x11
