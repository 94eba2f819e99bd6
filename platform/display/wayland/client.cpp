/*
 * Decides who draws window frames: libdecor is loaded at start when the compositor has no
 * decoration manager, or later when it leaves a frame to the client. Dispatching then goes through
 * libdecor if it is there.
 */
#include "client.h"

#include <chrono>
#include <string>
#include <utility>

#include "base/line.h"
#include "display/metrics.h"

namespace display::wayland {
namespace {

std::unique_ptr<Libdecor> LoadFrames(Connection& connection,
                                     std::chrono::steady_clock::time_point deadline) {
  std::string whyNot;
  std::unique_ptr<Libdecor> libdecor = Libdecor::Load(connection, whyNot, deadline);
  if (!libdecor) {
    base::WriteLine("Wayland display '" + connection.Name() + "' draws no window frames and " +
                    whyNot + ": the window has none");
  }
  return libdecor;
}

std::unique_ptr<Libdecor> FramesFor(Connection& connection) {
  if (connection.DecorationManager() != nullptr) return nullptr;
  return LoadFrames(connection, connection.SetUpDeadline());
}

}  // namespace

// Members are initialised in the order the header declares them, so the connection is up before
// the scale and libdecor use it. A largest scale of 2 gives 240.
Client::Client(const Options& options)
    : sizeAsked(options.size.width > 0 && options.size.height > 0),
      scale120(connection.outputs().LargestScale() * 120),
      libdecor(FramesFor(connection)),
      framesTried(connection.DecorationManager() == nullptr) {}

// As long as set-up may take.
bool Client::FramesLeftToUs() {
  // The flag is set before loading, so a failed try is not repeated.
  if (!std::exchange(framesTried, true)) {
    libdecor = LoadFrames(connection, std::chrono::steady_clock::now() + kSetUpDeadline);
  }
  return libdecor != nullptr;
}

void DispatchPending(Client& client) {
  if (client.libdecor) {
    client.libdecor->DispatchPending(client.connection);
  } else {
    client.connection.DispatchPending();
  }
}

}  // namespace display::wayland
