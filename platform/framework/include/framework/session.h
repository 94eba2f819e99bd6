#pragma once

#include <memory>

#include "base/current.h"
#include "user/session.h"

class CWinApp;

namespace framework {

struct State;

// One run of a program written for the framework: the window system's
// session, and the framework's own map from window handles to the objects
// made for them. The process entry makes one; so may a test, to drive the
// program as the entry does.
class Session {
 public:
  // Throws display::Error when the display cannot be opened.
  explicit Session(const user::SessionOptions& options);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  display::Display& Display() { return user_.Display(); }

 private:
  // Made first, gone last: the windows the window system destroys at the
  // end still find their objects.
  std::unique_ptr<State> state_;
  base::CurrentScope<State> current_;
  user::Session user_;
};

// Starts `app` in the current session as the process entry does: with show
// command `nCmdShow`, InitInstance. False when InitInstance declines. Throws
// std::runtime_error, one line, when it leaves no main window, which is then
// deleted: the program never runs on without one.
bool StartApplication(CWinApp& app, int nCmdShow);

}  // namespace framework
