#include "last_words.h"

#include <cstdio>
#include <cstdlib>

#include "base/identity.h"
#include "error_trap.h"
#include "xlib.h"

namespace display::x11 {
namespace {

// Xlib's handler takes no context; there is one connection being opened.
const LastWords* speaking = nullptr;

}  // namespace

LastWords::LastWords(base::LibraryOutput& output, ConnectDeadline& deadline,
                     const std::string& display)
    : output_(output), deadline_(deadline), display_(display) {
  speaking = this;
  XSetIOErrorHandler(&LastWords::Say);
}

LastWords::~LastWords() {
  speaking = nullptr;
  ErrorTrap::InstallHandlers();
}

// Xlib would print its own paragraph and exit with 1: the same exit, with
// the words of the failure the rest of the program would report.
int LastWords::Say(::Display*) {
  const LastWords& self = *speaking;
  self.output_.Restore();
  const std::string what = self.deadline_.Cut()
                               ? DidNotAnswer(self.display_, kSetUpDeadline)
                               : "lost the connection to display '" + self.display_ + "'";
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(base::kProgramName.size()),
               base::kProgramName.data(), what.c_str());
  std::_Exit(1);
}

}  // namespace display::x11
