#pragma once

#include "protocols.h"

#include <libdecor.h>

#include <chrono>
#include <memory>
#include <string>

#include "base/library_output.h"
#include "connection.h"
#include "libdecor_library.h"

namespace display::wayland {

// libdecor on our connection, drawing the frames a compositor does not.
// Its handlers and its plugin's run in our dispatch, on our queue.
class Libdecor {
 public:
  // Null, and why not in `whyNot`, when libdecor cannot draw frames here.
  // Throws Error when the compositor fails meanwhile.
  // Its set-up's round trip ends by `deadline`.
  static std::unique_ptr<Libdecor> Load(Connection& connection, std::string& whyNot,
                                        std::chrono::steady_clock::time_point deadline);
  Libdecor(const Libdecor&) = delete;
  Libdecor& operator=(const Libdecor&) = delete;
  ~Libdecor();

  const LibdecorFunctions& Functions() const { return library_.Functions(); }
  libdecor* Get() const { return context_; }

  // Runs the handlers of what has been read, ours, libdecor's and its
  // plugin's. What libdecor prints becomes one line; throws Error when the
  // connection has failed or libdecor has reported an error.
  void DispatchPending(Connection& connection);

 private:
  Libdecor(LibdecorLibrary library, Connection& connection);

  void ThrowIfFailed() const;

  LibdecorLibrary library_;
  // fd 2 while libdecor runs: it may print there in any dispatch. The
  // protocol log that WAYLAND_DEBUG asks for goes on to the real one (a
  // dispatch without it costs no look at what was caught).
  base::LibraryOutput output_;
  std::string name_;  // the display's, printable
  libdecor* context_ = nullptr;
  bool setUp_ = false;  // its set-up's round trip came back
};

}  // namespace display::wayland
