#include "set_up_io_handler.h"

#include <cstdlib>

#include "base/line.h"
#include "error_trap.h"
#include "xlib.h"

namespace display::x11 {
namespace {

// Xlib's handler takes no context; there is one connection being opened.
const SetUpIoHandler* installed = nullptr;

}  // namespace

SetUpIoHandler::SetUpIoHandler(base::LibraryOutput& output, ConnectDeadline& deadline,
                               const std::string& display)
    : output_(output), deadline_(deadline), display_(display) {
  installed = this;
  XSetIOErrorHandler(&SetUpIoHandler::OnIoError);
}

SetUpIoHandler::~SetUpIoHandler() {
  installed = nullptr;
  ErrorTrap::InstallHandlers();
}

// Xlib would print its own paragraph and exit with 1: the same exit, with
// the words of the failure the rest of the program would report.
int SetUpIoHandler::OnIoError(::Display*) {
  const SetUpIoHandler& self = *installed;
  self.output_.Restore();
  base::WriteLine(self.deadline_.Cut() ? DidNotAnswer(self.display_, kSetUpDeadline)
                                       : "lost the connection to display '" + self.display_ + "'");
  std::_Exit(1);
}

}  // namespace display::x11
