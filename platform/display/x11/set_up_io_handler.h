#pragma once

#include <string>

#include "base/library_output.h"
#include "connect_deadline.h"
#include "xlib.h"

// Inside XOpenDisplay, past the set-up's first answer, a failed read ends
// the process from within Xlib: no display of ours exists yet to take its
// exit handler. The one line it leaves is then the program's own.
namespace display::x11 {

// While it lives, an I/O error ends the run with that line and exit 1.
class SetUpIoHandler {
 public:
  SetUpIoHandler(base::LibraryOutput& output, ConnectDeadline& deadline,
                 const std::string& display);
  SetUpIoHandler(const SetUpIoHandler&) = delete;
  SetUpIoHandler& operator=(const SetUpIoHandler&) = delete;
  ~SetUpIoHandler();

 private:
  [[noreturn]] static int OnIoError(::Display*);

  base::LibraryOutput& output_;
  ConnectDeadline& deadline_;
  const std::string& display_;
};

}  // namespace display::x11
